#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "engine/TestState.h"
#include "files/Files.h"
#include "questions/QuestionModel.h"

namespace author_test {

namespace fs = std::filesystem;

// A new empty folder of this name under the tests' work folder; what an earlier run left there
// goes without following the links it made.
inline fs::path Work(const std::string& name) {
  const fs::path path = fs::path(IQTEST_WORK_DIR) / name;
  fs::create_directories(path.parent_path());
  const Folder work = Folder::Open(path.parent_path());
  try {
    work.RemoveTree(name);
  } catch (const FileError&) {
    // A link Wine cannot remove: the folder holding it is put aside instead.
    work.Rename(name, work.FreshName(name + ".left"));
  }
  fs::create_directories(path);
  return path;
}

inline void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether path is a link itself. The C++ library of the Windows build sees no reparse point as a
// link, so there the attribute decides.
inline bool IsLink(const fs::path& path) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
  return fs::is_symlink(fs::symlink_status(path));
#endif
}

// Whether a link to a file shows as a link. Wine shows a Unix link to a file as the file itself
// (only one to a folder as a reparse point) and makes no link of its own.
#ifdef _WIN32
inline constexpr bool FileLinksShow = false;
#else
inline constexpr bool FileLinksShow = true;
#endif
inline constexpr const char* NoFileLinks =
    "Wine shows a Unix link to a file as the file itself and makes no link of its own, so no link "
    "to a file that the tool would see as a link can be made here";

// A link at `link` to `target`, a file or a folder, written relative to the link's folder; false
// when none was made. On Windows it is made from the Unix side, as Wine's CreateSymbolicLinkW
// makes none; a link to a file then does not show as one (FileLinksShow), though what is opened
// through it is still the target, by its own path.
inline bool MakeLink(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) return false;
  char* folder = unixName(fs::absolute(link.parent_path()).c_str());
  if (folder == nullptr) return false;
  // The Unix name is in UTF-8; the command goes wide, as the names may be Russian.
  std::wstring unixFolder(MultiByteToWideChar(CP_UTF8, 0, folder, -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, folder, -1, unixFolder.data(), int(unixFolder.size()));
  unixFolder.resize(unixFolder.size() - 1);
  HeapFree(GetProcessHeap(), 0, folder);
  const std::wstring command = L"start /unix /bin/ln -s \"" + target.generic_wstring() + L"\" \"" +
                               unixFolder + L"/" + link.filename().wstring() + L"\"";
  if (_wsystem(command.c_str()) != 0) return false;
  // start does not wait for a Unix program.
  const bool toFolder = fs::is_directory(link.parent_path() / target);
  const auto made = [&] {
    return toFolder ? IsLink(link) : GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  for (int wait = 0; wait < 500 && !made(); ++wait) Sleep(10);
  return made();
#else
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
#endif
}

// Every file and folder under root with its bytes, by relative path; a link is listed as a link
// and never entered.
inline std::map<std::string, std::string> Listing(const fs::path& root) {
  std::map<std::string, std::string> listing;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::end(entry); ++entry) {
    const std::u8string relative = fs::relative(entry->path(), root).u8string();
    const std::string name(relative.begin(), relative.end());
    if (IsLink(entry->path())) {
      // The Windows build's C++ library reads no link; there the link alone is listed.
      std::error_code unread;
      const std::u8string target = fs::read_symlink(entry->path(), unread).u8string();
      listing[name] = "<link to " + std::string(target.begin(), target.end()) + ">";
      entry.disable_recursion_pending();
    } else {
      listing[name] = entry->is_regular_file() ? ReadAll(entry->path()) : "<folder>";
    }
  }
  return listing;
}

// Russian text as Windows-1251 writes it: the letters А..я and Ё ё; ASCII as it is.
inline std::string AsWindows1251(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    const unsigned code = (c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
    out += code == 0x401 ? '\xA8' : code == 0x451 ? '\xB8' : char(code - 0x410 + 0xC0);
  }
  return out;
}

inline const std::string HeavyRight = "ЖЖЖЖ";
inline const std::vector<std::string> LightWrong = {"i", "l", "j"};

// The right option heavy with ink and the wrong ones thin, the right one written first, second,
// third or fourth in turn.
inline std::string InkTest() {
  std::string text;
  for (int question = 1; question <= QuestionCount; ++question) {
    text += std::to_string(question) + ". Вопрос " + std::to_string(question) + "\n";
    std::vector<std::string> options;
    for (const std::string& wrong : LightWrong) options.push_back("- " + wrong);
    options.insert(options.begin() + question % OptionCount, "+ " + HeavyRight);
    for (const std::string& option : options) text += option + "\n";
    text += "\n";
  }
  return text;
}

// A valid test of 40 questions, six lines each: question N's number is on line 6N - 5, its right
// option on the next line, then "- первый", "- второй", "- третий" and a blank line.
inline std::string ValidTest() {
  std::string text;
  for (int question = 1; question <= QuestionCount; ++question) {
    const std::string n = std::to_string(question);
    text += n + ". Вопрос " + n + "\n+ верный " + n + "\n- первый\n- второй\n- третий\n\n";
  }
  return text;
}

}  // namespace author_test
