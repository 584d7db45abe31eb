# The two commands of the README, and the further checks. Everything builds under build*/.
JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 10
SOAK_SEED ?= 1
SOAK_JOBS ?= $(shell nproc)

.PHONY: deps configure build fonts data-manifest deb cross web serve-web play test install asan asan-build tsan fuzz fuzz-build fuzz-smoke soak bench callgrind sheets demo clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B build -DKORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS) > build.log 2>&1 || (cat build.log; exit 1)

build: configure
	@cmake --build build -j $(JOBS)

# Renders assets/fonts/ and assets/art/lettering/ again from this machine's DejaVu Sans with FreeType (their
# bytes then change with the FreeType and font release: commit them, and the data manifest, on purpose).
fonts: configure
	@cmake --build build --target regenerate_fonts

# Rewrites tools/data.sha256 from the data this build generated (after a deliberate change of a generator).
data-manifest: configure
	@cmake --build build --target korvane_data -j $(JOBS)
	@bash scripts/check-data.sh build --update

# The web page in build-web/page/: the game compiled with emscripten around the Linux build's data files.
WEB_DEPS = build-web/deps/jpeg
web: configure
	@cmake --build build --target korvane_data -j $(JOBS)
	@JOBS=$(JOBS) bash scripts/build-web-deps.sh build-web/deps
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O3 -msimd128 -DNDEBUG" -DKORVANE_WERROR=$(WERROR) \
		-DJPEG_INCLUDE_DIR=$(CURDIR)/$(WEB_DEPS)/include -DJPEG_LIBRARY=$(CURDIR)/$(WEB_DEPS)/lib/libjpeg.a \
		-DJPEG_LIBRARY_RELEASE=$(CURDIR)/$(WEB_DEPS)/lib/libjpeg.a -DKORVANE_WEB_DATA_DIR=$(CURDIR)/build/data \
		-DSAMPLERATE_INCLUDE_DIR=$(CURDIR)/build-web/deps/samplerate/include \
		-DSAMPLERATE_LIBRARY=$(CURDIR)/build-web/deps/samplerate/lib/libsamplerate.a \
		> build-web.log 2>&1 || (cat build-web.log; exit 1)
	@NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)
	@echo "web: build-web/page/ ($$(du -ch build-web/page/korvane.wasm build-web/page/korvane.data | tail -n 1 | cut -f1) of wasm and data); serve it with: make serve-web"

# Serves the page on http://127.0.0.1:8000/ (PORT changes the port).
PORT ?= 8000
serve-web: web
	@echo "Korvane: open http://127.0.0.1:$(PORT)/ (Ctrl+C stops the server)"
	@cd build-web/page && python3 -m http.server $(PORT) --bind 127.0.0.1

# ARGS passes options to the game, e.g. make play ARGS="--device smartphone --scale 3".
play: build
	@build/korvane $(ARGS)

# The browser test needs the web page, so it is built too.
test: build web
	@cd build && ctest --output-on-failure -j $(JOBS) --timeout 600

# The game, its data, desktop entry, icons, metainfo and man page under PREFIX (default /usr/local; DESTDIR
# stages it elsewhere). Builds only the game and its data, in build/ as configured there (a release build
# without tests when there is none yet); installs no packages and runs no tests.
PREFIX ?= /usr/local
install:
	@[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF \
		-DKORVANE_BENCH=OFF > build.log 2>&1 || (cat build.log; exit 1)
	@cmake --build build --target korvane korvane_data -j $(JOBS)
	@DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX)

# The game built for aarch64 and s390x (without its window) by Debian's cross compilers, and every replay
# played under qemu-user on this build's data; in build-cross/ARCH/.
cross: configure
	@cmake --build build --target korvane_data -j $(JOBS)
	@JOBS=$(JOBS) bash scripts/cross-replays.sh arm64 build build-cross/arm64
	@JOBS=$(JOBS) bash scripts/cross-replays.sh s390x build build-cross/s390x

# The Debian package (debian/) built from a scratch copy of the tree into build-deb/, checked by lintian.
deb:
	@JOBS=$(JOBS) bash scripts/build-deb.sh build-deb

asan: asan-build
	@cd build-asan && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 900

asan-build: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS) > build-asan.log 2>&1 || (cat build-asan.log; exit 1)
	@cmake --build build-asan -j $(JOBS)

# Only the test programs that hold the "threads"-labelled tests are built.
tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DKORVANE_TSAN=ON $(CMAKE_FLAGS) > build-tsan.log 2>&1 || (cat build-tsan.log; exit 1)
	@cmake --build build-tsan -j $(JOBS) --target platform_tests scene_tests terrain_tests
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -L threads --timeout 600

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF > build-fuzz.log 2>&1 || (cat build-fuzz.log; exit 1)
	@cmake --build build-fuzz -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS each and fails on any finding; its input lands in
# fuzz/crashes/NAME/ to be kept, its log in build-fuzz/fuzz-logs/. Seeds: scripts/make-fuzz-seeds.sh.
fuzz: fuzz-build
	@bash scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=5

# SOAK_MINUTES virtual minutes of seeded random play (driving, firing, the map, labels, taps, resizes,
# focus changes) on every device profile under ASan/UBSan, then in the release build with its memory
# watched; fails on any report, a stalled state log or growing memory. Output in build-asan/soak/.
soak: build asan-build
	@JOBS=$(SOAK_JOBS) bash scripts/soak.sh build-asan build $(SOAK_MINUTES) $(SOAK_SEED)

sheets: build
	@cmake --build build --target sheets
	@ls build/sheets

bench: build
	@for b in build/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" --benchmark_min_time=0.1; done

# Instructions per battle frame and per pixel of the ray caster, span filler and screen conversion.
callgrind: build
	@bash scripts/callgrind.sh build

# A scripted headless battle (tests/replays/demo.script) written as PNG frames, one per 128 ms, and its
# sound (demo.wav) to build/demo/.
demo: build
	@rm -rf build/demo && mkdir -p build/demo
	@runms=$$(sed -n 's/^# run-ms: *//p' tests/replays/demo.script); \
	shots=$$(for ms in $$(seq 3200 128 $$runms); do printf -- '--shot %d:build/demo/frame-%05d.png ' $$ms $$ms; done); \
	build/korvane --headless --device pocketpc --script tests/replays/demo.script --run-ms $$runms \
		--save-dir build/demo --audio-out build/demo/demo.wav $$shots
	@echo "demo: $$(ls build/demo/*.png | wc -l) frames and demo.wav in build/demo/"

clean:
	rm -rf build build-* build*.log
