# nixorapp: `make run` builds and starts the program, `make test` builds and runs every test.
# Each target first makes sure the Debian packages it needs are installed.

BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: kit-portable $(FUZZ_DIR)/pcx_fuzz all build run test test-asan bench fuzz fuzz-short title deps deps-test deps-bench deps-fuzz clean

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

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@mkdir -p run
	@if [ -f assets/NIXORAPP.OVL ] && [ ! -e run/NIXORAPP.OVL ]; then cp assets/NIXORAPP.OVL run/; fi
	cd run && ../$(BUILD_DIR)/nixorapp $(ARGS)

test: deps-test build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIXOR_SANITIZE=ON -DNIXOR_BENCH=OFF $(CMAKE_FLAGS)

test-asan: deps-test $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps-bench build
	cmake -S . -B $(BUILD_DIR) -DNIXOR_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	$(BUILD_DIR)/bench/nixor_bench

# The PCX loader under libFuzzer with ASan and UBSan: a clang build of the kit library alone
# (no SDL, no OS header), which is also the check that the kit needs neither. `make fuzz`
# runs for FUZZ_SECONDS (default 600), `make fuzz-short` for 60; the inputs it finds go to
# fuzz-out/corpus, crashes to fuzz-out/.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600

$(FUZZ_DIR)/build.ninja: | deps-fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNIXOR_KIT_ONLY=ON -DNIXOR_FUZZ=ON

$(FUZZ_DIR)/pcx_fuzz: deps-fuzz $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The kit library built where no SDL header can be seen.
kit-portable: deps-fuzz $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target nixor_kit

fuzz: $(FUZZ_DIR)/pcx_fuzz
	@mkdir -p fuzz-out/corpus
	@echo "fuzzing the picture loader for $(FUZZ_SECONDS) s (progress in fuzz-out/fuzz.log)"
	@$(FUZZ_DIR)/fuzz/pcx_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	  -artifact_prefix=fuzz-out/ -print_final_stats=1 fuzz-out/corpus fuzz/corpus \
	  > fuzz-out/fuzz.log 2>&1 || { tail -n 60 fuzz-out/fuzz.log; exit 1; }
	@grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' fuzz-out/fuzz.log || true

fuzz-short:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60

# The title picture is generated (tools/title/README.md).
title:
	@bash scripts/install-deps tools
	python3 tools/title/make_title.py assets/NIXORAPP.OVL

# The Windows build, cross-compiled with MinGW-w64 (README, "Windows"): `make windows` makes
# build-win/nixorapp.exe, `make windows-zip` the zip handed out, `make test-windows` runs the
# Windows tests under Wine. SDL2 and GoogleTest for Windows are built once into
# build-win/deps (scripts/build-windows-deps).
WIN_DIR ?= build-win
WIN_DEPS = $(abspath $(WIN_DIR))/deps

deps-windows:
	@bash scripts/install-deps build windows

$(WIN_DIR)/build.ninja: | deps-windows
	JOBS=$(JOBS) bash scripts/build-windows-deps $(WIN_DEPS)
	cmake -S . -B $(WIN_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DNIXOR_WINDOWS_DEPS=$(WIN_DEPS) $(CMAKE_FLAGS)

windows: deps-windows $(WIN_DIR)/build.ninja
	cmake --build $(WIN_DIR) -j $(JOBS) --target nixorapp

windows-zip: windows
	cmake --build $(WIN_DIR) -j $(JOBS) --target windows_zip
	@ls -l $(WIN_DIR)/nixorapp-*-windows-x64.zip

# Needs the Linux build too: the window test compares the two.
test-windows: deps-test windows-zip build
	cmake --build $(WIN_DIR) -j $(JOBS)
	bash scripts/test-windows $(WIN_DIR) $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WIN_DIR) $(FUZZ_DIR)
