# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_ARGS ?=
# The builds below are make inside make: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test fuzz windows windows-test clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DIQTEST_WERROR=$(WERROR) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@if [ -x $(BUILD)/iqtest ]; then cd $(BUILD)/sample && ../iqtest; \
	else echo "iqtest has no windows yet: the engine is built and tested (make test)."; fi

# The picture decoders under libFuzzer, built by clang with the sanitizers in a folder of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DIQTEST_TESTS=OFF -DIQTEST_BENCH=OFF -DIQTEST_WERROR=$(WERROR) \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
	  >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The program for Windows, cross-built with mingw-w64 and packed with the sample questions drawn
# by the native build; its tests run under Wine, with the reference decoder cross-built too.
WINDOWS_BUILD ?= build-windows
WINDOWS_DEPS ?= $(CURDIR)/build-deps/mingw64
windows: configure
	@cmake --build $(BUILD) -j $(JOBS) --target sample_questions
	@scripts/install-deps windows
	@JOBS=$(JOBS) scripts/windows-deps $(WINDOWS_DEPS) >/dev/null
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_PREFIX_PATH=$(WINDOWS_DEPS) -DCMAKE_BUILD_TYPE=Release -DIQTEST_WERROR=$(WERROR) \
	  -DIQTEST_SAMPLE_IMAGELIB=$(abspath $(BUILD))/sample/imagelib \
	  -DIQTEST_DJPEG_PROGRAM=$(WINDOWS_DEPS)/bin/djpeg.exe $(WINDOWS_CMAKE_ARGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) $(if $(WINDOWS_TARGETS),--target $(WINDOWS_TARGETS))

windows-test:
	@scripts/install-deps windows
	@JOBS=$(JOBS) scripts/windows-test $(WINDOWS_BUILD) $(CTEST_ARGS)

clean:
	@rm -rf $(BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
