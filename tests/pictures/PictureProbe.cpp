// Loads one picture file into the question box in a fresh process, so that the caller can read
// this process's peak memory. Exit status: 0 decoded, 1 refused with a PlatformError, 2 anything
// else. A load that hangs is ended by the alarm.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "pictures/PictureErrors.h"
#include "pictures/PictureFile.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  alarm(30);
  try {
    const Picture picture = LoadPictureFile(argv[1], QuestionBox);
    std::printf("%d %d\n", picture.Natural().Width, picture.Natural().Height);
    return 0;
  } catch (const PlatformError& error) {
    std::printf("%s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::printf("unexpected: %s\n", error.what());
    return 2;
  }
}
