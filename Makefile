# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_ARGS ?=
# The shared picture corpus makes the corpus tests run; without it they skip and say so.
CORPUS ?= $(if $(wildcard ../shared/corpus/manifest.tsv),$(abspath ../shared/corpus))
# The builds below are make inside make: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test package fuzz windows windows-test clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DIQTEST_WERROR=$(WERROR) -DIQTEST_CORPUS_DIR=$(CORPUS) \
	  $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@[ -n "$(CORPUS)" ] || \
	  echo "The corpus checks were skipped: no picture corpus (CORPUS=folder, or ../shared/corpus)."

run: build
	@cd $(BUILD)/sample && ../iqtest

# A Debian package of the program with its desktop entry and the sample questions, in $(BUILD).
package: build
	@cd $(BUILD) && cpack -G DEB

# The picture decoders under libFuzzer, built by clang with the sanitizers in a folder of their own,
# against a libjpeg-turbo compiled from Debian's source with the same instrumentation, so that the
# fuzzer sees into libjpeg too. FUZZ_SEEDS names a further folder of seed files (its jpeg/, bmp/ and
# ico/ subfolders for each decoder when it has them).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SEEDS ?=
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
FUZZ_JPEG = $(abspath $(FUZZ_BUILD))/libjpeg-turbo
fuzz: deps
	@src=$$(scripts/libjpeg-turbo-source) && \
	  cmake -S "$$src" -B $(FUZZ_BUILD)/libjpeg-turbo-build -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
	    "-DCMAKE_C_FLAGS=$(FUZZ_FLAGS)" >/dev/null && \
	  cmake --build $(FUZZ_BUILD)/libjpeg-turbo-build -j $(JOBS) --target jpeg-static >/dev/null && \
	  mkdir -p $(FUZZ_JPEG)/include $(FUZZ_JPEG)/lib && \
	  cp "$$src"/jpeglib.h "$$src"/jerror.h "$$src"/jmorecfg.h \
	    $(FUZZ_BUILD)/libjpeg-turbo-build/jconfig.h $(FUZZ_JPEG)/include/ && \
	  cp $(FUZZ_BUILD)/libjpeg-turbo-build/libjpeg.a $(FUZZ_JPEG)/lib/
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DIQTEST_TESTS=OFF -DIQTEST_BENCH=OFF -DIQTEST_WERROR=$(WERROR) \
	  -DJPEG_INCLUDE_DIR=$(FUZZ_JPEG)/include -DJPEG_LIBRARY_RELEASE=$(FUZZ_JPEG)/lib/libjpeg.a \
	  "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_SEEDS)

# The program for Windows, cross-built with mingw-w64 and packed with the sample questions drawn
# by the native build; its tests run under Wine, with the reference decoder cross-built too.
WINDOWS_BUILD ?= build-windows
WINDOWS_DEPS ?= $(CURDIR)/build-deps/mingw64
windows: configure
	@cmake --build $(BUILD) -j $(JOBS) --target sample_questions window_icon_ico window_icon_png
	@scripts/install-deps windows
	@JOBS=$(JOBS) scripts/windows-deps $(WINDOWS_DEPS) >/dev/null
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_PREFIX_PATH=$(WINDOWS_DEPS) -DCMAKE_BUILD_TYPE=Release -DIQTEST_WERROR=$(WERROR) \
	  -DIQTEST_SAMPLE_IMAGELIB=$(abspath $(BUILD))/sample/imagelib \
	  -DIQTEST_WINDOW_ICON_ICO=$(abspath $(BUILD))/iqtest.ico \
	  -DIQTEST_WINDOW_ICON_PNG=$(abspath $(BUILD))/iqtest.png \
	  -DIQTEST_DJPEG_PROGRAM=$(WINDOWS_DEPS)/bin/djpeg.exe -DIQTEST_CORPUS_DIR=$(CORPUS) \
	  $(WINDOWS_CMAKE_ARGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) $(if $(WINDOWS_TARGETS),--target $(WINDOWS_TARGETS))

windows-test:
	@scripts/install-deps windows
	@JOBS=$(JOBS) scripts/windows-test $(WINDOWS_BUILD) $(CTEST_ARGS)

clean:
	@rm -rf $(BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
