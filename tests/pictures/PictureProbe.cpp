// Loads one picture file into the question box, so that the caller sees what one load costs a
// fresh process. Prints the natural size or the error, then "peak <KiB>" of resident memory.
// Exit status: 0 decoded, 1 refused with a PlatformError, 2 anything else, 3 still loading after
// 30 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "PeakMemory.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(3);
  }).detach();
  int status = 2;
  try {
    const Picture picture = LoadPictureFile(argv[1], QuestionBox);
    std::printf("%d %d\n", picture.Natural().Width, picture.Natural().Height);
    status = 0;
  } catch (const PlatformError& error) {
    std::printf("%s\n", error.what());
    status = 1;
  } catch (const std::exception& error) {
    std::printf("unexpected: %s\n", error.what());
  }
  std::printf("peak %ld\n", PeakMemoryKiB());
  return status;
}
