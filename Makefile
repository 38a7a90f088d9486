# nixorapp: `make run` builds and starts the program, `make test` builds and runs every test.
# Each target first makes sure the Debian packages it needs are installed.

BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The tests wait for X servers, windows, processes and the program's timers far more than they
# compute: CTest at -j2 kept two cores a quarter busy (95 s), at three tests a core 36 s.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 3 )))

.PHONY: all deps deps-test deps-bench deps-fuzz deps-package build run install test goldens \
  test-asan test-tsan bench fuzz-build kit-portable fuzz fuzz-short web serve-web test-web \
  web-figures title icon deb check-reproducible check-package deps-windows windows windows-zip \
  test-windows test-unsigned-char test-arm clean

all: build

# Each target installs only the package groups it needs (scripts/install-deps).
deps:
	@bash scripts/install-deps build
deps-test:
	@bash scripts/install-deps build test
deps-bench:
	@bash scripts/install-deps build bench
deps-fuzz:
	@bash scripts/install-deps fuzz
deps-package:
	@bash scripts/install-deps build package

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

# Only the program: the tests and benchmarks are built by the targets that run them.
build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nixorapp nixorapp-read

run: build
	@mkdir -p run
	@if [ -f assets/NIXORAPP.OVL ] && [ ! -e run/NIXORAPP.OVL ]; then cp assets/NIXORAPP.OVL run/; fi
	cd run && ../$(BUILD_DIR)/nixorapp $(ARGS)

# Installs the program and the files a desktop expects (CMake's install rules) under PREFIX,
# staged below DESTDIR when that is given.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# Configures again, so that a build folder made by `make run` before GoogleTest was installed
# gets its tests.
test: deps-test $(BUILD_DIR)/build.ninja
	cmake -S . -B $(BUILD_DIR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS)
	@$(MAKE) --no-print-directory test-unsigned-char

# The tests of everything that needs no window (the SDL backend's aside) once more with char
# unsigned, as ARM has it: a byte above 127 (é is 130) that code compares or widens as a char
# goes wrong with one signedness or the other, and here both show without an emulator.
UC_DIR ?= build-unsigned-char
test-unsigned-char: deps-test
	@[ -f $(UC_DIR)/build.ninja ] || cmake -S . -B $(UC_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DCMAKE_CXX_FLAGS=-funsigned-char -DNIXOR_HEADLESS_TESTS=ON >/dev/null
	cmake --build $(UC_DIR) -j $(JOBS) --target nixor_tests nixorapp-read
	cd $(UC_DIR) && ctest --output-on-failure -j $(JOBS)

# The same tests cross-built for arm64 and armhf and run under qemu-user, and the packages of
# both (make deb ARCH=...) passed by lintian and unpacked, the arm64 one's program in a window
# against the Linux build (scripts/test-arm); ARM_ARCHES=armhf takes one.
ARM_DIR ?= build-arm
ARM_ARCHES ?= arm64 armhf
test-arm: deps-test deps-package $(BUILD_DIR)/build.ninja
	@bash scripts/install-deps arm
	cmake -S . -B $(BUILD_DIR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nixorapp nixor_window_tests
	@JOBS=$(JOBS) bash scripts/test-arm $(ARM_DIR) $(BUILD_DIR) $(ARM_ARCHES)

# Writes the golden frames (tests/e2e/golden/) again from the program as it now draws; look
# at the PNG files before committing them.
goldens: deps-test $(BUILD_DIR)/build.ninja
	cmake -S . -B $(BUILD_DIR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nixor_tests
	NIXOR_UPDATE_GOLDEN=1 $(BUILD_DIR)/tests/nixor_tests --gtest_filter='GoldenFrame.*'

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIXOR_SANITIZE=ON -DNIXOR_BENCH=OFF $(CMAKE_FLAGS)

# The tests that kill the program to check what stays in the file (label "durability") are
# left out: a killed process tells a sanitizer nothing.
test-asan: deps-test $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(TEST_JOBS) -LE durability

# ThreadSanitizer over the tests where threads meet: the headless suite (the console output
# queue's own tests among them) and the window sessions that run the quit signals' thread,
# SDL's audio thread and the sound opener (against PulseAudio and SDL's disk driver), and the
# output queue's thread behind a blocked standard output, and the speech service's thread
# against a real speech-dispatcher. The key storm is left out: one
# thread, and over its 300 s limit under TSan. Reports go to files, since the program quiets
# its standard error while libraries start; any report fails the step. tests/tsan.supp holds
# the races inside libraries that are not built with TSan.
TSAN_DIR ?= build-tsan
TSAN_WINDOW_TESTS = PulseAudioTest|SdlDiskAudioTest|WhileATuneSounds|CloseRequestAndSignals|StandardOutputThatIsGoneOrBlocked|SpeechWindowTest
TSAN_ENV = TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 log_path=$(abspath $(TSAN_DIR))/tsan-report suppressions=$(abspath tests/tsan.supp)"

$(TSAN_DIR)/build.ninja: | deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIXOR_SANITIZE=thread -DNIXOR_BENCH=OFF $(CMAKE_FLAGS)

test-tsan: deps-test $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target nixor_tests nixor_window_tests
	@rm -f $(TSAN_DIR)/tsan-report.*
	cd $(TSAN_DIR) && { $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -LE window -E '^KeyStorm' && \
	  $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -L window -R '$(TSAN_WINDOW_TESTS)'; } ; status=$$?; \
	  if ls tsan-report.* >/dev/null 2>&1; then cat tsan-report.*; exit 1; fi; exit $$status

bench: deps-bench $(BUILD_DIR)/build.ninja
	cmake -S . -B $(BUILD_DIR) -DNIXOR_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	$(BUILD_DIR)/bench/nixor_bench

# The PCX loader under libFuzzer with ASan and UBSan: a clang build of the kit library alone
# (no SDL, no OS header), which is also the check that the kit needs neither. `make fuzz`
# runs for FUZZ_SECONDS (default 600), `make fuzz-short` for 60; the inputs it finds go to
# fuzz-out/corpus, crashes to fuzz-out/. The two fuzzers run side by side: each is one
# process on one core, and one after the other they left the second core idle.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600

$(FUZZ_DIR)/build.ninja: | deps-fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNIXOR_KIT_ONLY=ON -DNIXOR_FUZZ=ON

fuzz-build: deps-fuzz $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The kit library, and the presentation library over it, built where no SDL header can be seen.
kit-portable: deps-fuzz $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target nixor_kit nixor_present

fuzz: fuzz-build
	@mkdir -p fuzz-out/corpus fuzz-out/app_corpus
	@echo "fuzzing the picture loader and nixorapp-read's reader side by side for $(FUZZ_SECONDS) s" \
	  "(progress in fuzz-out/fuzz.log and fuzz-out/app_fuzz.log)"
	@$(FUZZ_DIR)/fuzz/pcx_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	  -artifact_prefix=fuzz-out/ -print_final_stats=1 fuzz-out/corpus fuzz/corpus \
	  > fuzz-out/fuzz.log 2>&1 & pcx=$$!; \
	$(FUZZ_DIR)/fuzz/app_file_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=16384 \
	  -dict=fuzz/app_file.dict -artifact_prefix=fuzz-out/app- -print_final_stats=1 \
	  fuzz-out/app_corpus fuzz/app_corpus > fuzz-out/app_fuzz.log 2>&1; app=$$?; \
	wait $$pcx; pcx=$$?; \
	[ $$pcx -eq 0 ] || tail -n 60 fuzz-out/fuzz.log; \
	[ $$app -eq 0 ] || tail -n 60 fuzz-out/app_fuzz.log; \
	[ $$pcx -eq 0 ] && [ $$app -eq 0 ]
	@for log in fuzz-out/fuzz.log fuzz-out/app_fuzz.log; do echo "$$log:"; \
	  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' $$log || true; done

fuzz-short:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60

# The browser build: build-web/page/ holds the whole page (index.html, nixorapp.js and .wasm,
# the title picture) and nothing else; it is what make serve-web serves. SDL2 for WebAssembly is built once into a cache outside the clone and linked
# as build-web/deps/sdl2 (scripts/build-sdl2-web, scripts/deps-cache). Debian's emscripten
# runs its optimiser under the node on PATH and finds its modules only in Debian's folder.
WEB_DIR ?= build-web
WEB_PAGE_DIR = $(abspath $(WEB_DIR))/page
WEB_PORT ?= 8000
WEB_ENV = NODE_PATH=/usr/share/nodejs

web:
	@bash scripts/install-deps build web
	@JOBS=$(JOBS) bash scripts/build-sdl2-web $(WEB_DIR)/deps
	@[ -f $(WEB_DIR)/build.ninja ] || $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DNIXOR_TESTS=OFF -DNIXOR_WEB_SDL2=$(abspath $(WEB_DIR))/deps/sdl2
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

serve-web: web
	@echo "nixorapp in the browser: http://localhost:$(WEB_PORT)/ (Ctrl+C stops the server)"
	cd $(WEB_PAGE_DIR) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The browser build in headless Chromium (tests/web), against the desktop build's headless
# program for the reference files and frames.
test-web: web build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nixor_headless_run
	cd tests/web && npm ci --no-audit --no-fund --silent
	cd tests/web && NIXOR_WEB_DIR=$(WEB_PAGE_DIR) NIXOR_BUILD_DIR=$(abspath $(BUILD_DIR)) npm test --silent

# The page's size, the time to its first frame and the idle tab's CPU (tests/web/figures.mjs).
web-figures: web
	cd tests/web && npm ci --no-audit --no-fund --silent
	cd tests/web && NIXOR_WEB_DIR=$(WEB_PAGE_DIR) node figures.mjs

# The title picture is generated (tools/title/README.md).
title:
	@bash scripts/install-deps tools
	python3 tools/title/make_title.py assets/NIXORAPP.OVL

# The icons are generated too (tools/icon/README.md).
icon:
	python3 tools/icon/make_icon.py assets/icon --cpp src/backends/sdl/window_icon.cpp

# The Debian source and binary packages, built by dpkg-buildpackage in build-deb/ from an
# orig tarball made from git; the .deb is copied here (scripts/make-deb says how).
# ARCH=arm64 or ARCH=armhf cross-builds for that Debian architecture (in build-deb-ARCH/),
# with Debian's cross compilers and SDL2's development package of that architecture.
deb: deps-package
	@JOBS=$(JOBS) ARCH=$(ARCH) bash scripts/make-deb .

# The Debian packages built twice, in two folders at two times, must be the same bytes.
check-reproducible: deps-package
	@bash scripts/check-reproducible deb

# Every file installed around the program passes its format's validator, the source and
# binary packages pass lintian, and the package unpacked into a throw-away root runs (a test
# under Xvfb, and the package's autopkgtest).
check-package: deps-package deps-test $(BUILD_DIR)/build.ninja
	cmake -S . -B $(BUILD_DIR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nixor_window_tests
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) bash scripts/check-package

# The Windows build, cross-compiled with MinGW-w64 (README, "Windows"): `make windows` makes
# build-win/nixorapp.exe, `make windows-zip` the zip handed out, `make test-windows` runs the
# Windows tests under Wine. SDL2 and GoogleTest for Windows are built once into a cache outside
# the clone and linked into build-win/deps (scripts/build-windows-deps, scripts/deps-cache),
# checked at each build, so that a new compiler or SDL gets libraries built with it.
WIN_DIR ?= build-win
WIN_DEPS = $(abspath $(WIN_DIR))/deps

deps-windows:
	@bash scripts/install-deps build windows

$(WIN_DIR)/build.ninja: | deps-windows
	JOBS=$(JOBS) bash scripts/build-windows-deps $(WIN_DEPS)
	cmake -S . -B $(WIN_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DNIXOR_WINDOWS_DEPS=$(WIN_DEPS) $(CMAKE_FLAGS)

windows: deps-windows $(WIN_DIR)/build.ninja
	@JOBS=$(JOBS) bash scripts/build-windows-deps $(WIN_DEPS)
	cmake --build $(WIN_DIR) -j $(JOBS) --target nixorapp

windows-zip: windows
	cmake --build $(WIN_DIR) -j $(JOBS) --target windows_zip
	@ls -l $(WIN_DIR)/nixorapp-*-windows-x64.zip

# Two builds of the Windows zip, the second from a copy of the source in other folders and
# later, give the same bytes (windows/check-reproducible).
.PHONY: check-reproducible-windows
check-reproducible-windows: deps-windows
	@JOBS=$(JOBS) bash scripts/check-reproducible windows $(WIN_DIR)

# Needs the Linux build too: the window test and the reader's test compare the two.
test-windows: deps-test windows-zip $(BUILD_DIR)/build.ninja
	cmake --build $(WIN_DIR) -j $(JOBS)
	cmake -S . -B $(BUILD_DIR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target nixorapp nixorapp-read nixor_headless_run nixor_window_tests
	bash scripts/test-windows $(WIN_DIR) $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR) $(WEB_DIR) $(WIN_DIR) $(UC_DIR) $(ARM_DIR) \
	  build-deb build-deb-* build-repro
