#include "pictures/Xmp.h"

#include "text/Utf8.h"

namespace {

void AppendEscaped(std::string& to, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        to += "&amp;";
        break;
      case '<':
        to += "&lt;";
        break;
      case '>':
        to += "&gt;";
        break;
      default:
        to += c;
    }
  }
}

// XML's character references and the five named entities; an unknown one is kept as written.
std::string Unescaped(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string plain;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t end = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
    if (end == std::string_view::npos) {
      plain += text[at];
      continue;
    }
    const std::string_view name = text.substr(at + 1, end - at - 1);
    bool known = false;
    for (const auto& [entity, c] : kNamed) {
      if (name == entity) {
        plain += c;
        known = true;
      }
    }
    if (!known && name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      char32_t code = 0;
      bool digits = name.size() > (hex ? 2u : 1u);
      for (const char d : name.substr(hex ? 2 : 1)) {
        const int value = d >= '0' && d <= '9'          ? d - '0'
                          : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                          : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                        : -1;
        if (value < 0 || code > 0x10FFFF) digits = false;
        if (!digits) break;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
      }
      if (digits && code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
        AppendUtf8(plain, code);
        known = true;
      }
    }
    if (!known) {
      plain += text[at];
      continue;
    }
    at = end;
  }
  return plain;
}

// The text of the first element named `tag` from `from`, or none.
std::string_view ElementText(std::string_view xml, std::string_view tag, std::size_t from) {
  const std::string open = "<" + std::string(tag);
  for (std::size_t at = xml.find(open, from); at != std::string_view::npos;
       at = xml.find(open, at + 1)) {
    const char after = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
    if (after != '>' && after != ' ' && after != '\t' && after != '\n' && after != '\r') continue;
    const std::size_t start = xml.find('>', at);
    const std::size_t end = xml.find("</" + std::string(tag), start);
    if (start == std::string_view::npos || end == std::string_view::npos) return {};
    return xml.substr(start + 1, end - start - 1);
  }
  return {};
}

}  // namespace

std::string XmpPacket(std::string_view description) {
  std::string packet(XmpSignature);
  packet +=
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
      "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">";
  AppendEscaped(packet, description);
  packet +=
      "</rdf:li></rdf:Alt></dc:description>"
      "</rdf:Description></rdf:RDF></x:xmpmeta>"
      "<?xpacket end=\"r\"?>";
  return packet;
}

std::string XmpDescription(std::string_view packet) {
  if (packet.substr(0, XmpSignature.size()) == XmpSignature)
    packet.remove_prefix(XmpSignature.size());
  const std::size_t property = packet.find("<dc:description");
  if (property == std::string_view::npos) return {};
  const std::string_view alternatives = ElementText(packet, "dc:description", property);
  std::string_view chosen;
  for (std::size_t at = alternatives.find("<rdf:li"); at != std::string_view::npos;
       at = alternatives.find("<rdf:li", at + 1)) {
    const std::string_view item = ElementText(alternatives, "rdf:li", at);
    const std::size_t tagEnd = alternatives.find('>', at);
    const std::string_view tag = alternatives.substr(at, tagEnd - at);
    if (chosen.empty()) chosen = item;
    if (tag.find("xml:lang=\"x-default\"") != std::string_view::npos ||
        tag.find("xml:lang='x-default'") != std::string_view::npos) {
      chosen = item;
      break;
    }
  }
  std::string text = Unescaped(chosen);
  return IsValidUtf8(text) ? text : std::string();
}
