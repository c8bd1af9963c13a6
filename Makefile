# Quick start: `make play` to play, `make test` to run the whole test suite.
# Both install the missing Debian packages first.

JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-release
FUZZ_BUILD := build-fuzz
WEB_BUILD := build-web
WEB_PORT ?= 8080
# Seconds each fuzz target runs for.
FUZZ_SECONDS ?= 60
CMAKE_FLAGS := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: deps deps-fuzz build play test test-normal test-sanitize bench fuzz format clean \
        deps-web web web-serve test-web

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/knockabout $(ARGS)

test-normal: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DKNOCKABOUT_SANITIZE=ON \
	    -DKNOCKABOUT_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"

# The leak checker's own record of dynamic thread-local storage (what __tls_get_addr handed out) was
# seen to hold a bogus range on the main thread of a GL test (Mesa's llvmpipe), and its scan at exit
# then crashed on it ("Tracer caught signal 11"), depending only on how the test program happened to
# be laid out. Left untracked, those blocks are simply not scanned as roots.
test-sanitize: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest -j $(JOBS) --output-on-failure --timeout 900

test: test-normal test-sanitize

$(BENCH_BUILD)/build.ninja: | deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DKNOCKABOUT_TESTS=OFF -DKNOCKABOUT_DEVTOOLS=OFF

bench: deps $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target knockabout-bench
	./$(BENCH_BUILD)/knockabout-bench $(ARGS)

# libFuzzer targets (not part of `make test`): they need clang, which only this target installs.
deps-fuzz:
	@scripts/install-deps.sh --fuzz

$(FUZZ_BUILD)/build.ninja: | deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKNOCKABOUT_FUZZ=ON -DKNOCKABOUT_TESTS=OFF -DKNOCKABOUT_BENCH=OFF

fuzz: deps deps-fuzz $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target knockabout-fuzz
	scripts/run-fuzz.sh $(FUZZ_BUILD)/fuzz $(FUZZ_SECONDS)

# The browser build (WebAssembly, WebGL 2): its toolchain, Chromium and the libraries built for it
# from Debian's source packages come from scripts/install-web-deps.sh, which reuses what it built.
# Debian's emscripten runs its JavaScript tools on the system node with Debian's Node modules.
deps-web: export NODE_PATH := /usr/share/nodejs
deps-web:
	@scripts/install-web-deps.sh

$(WEB_BUILD)/build.ninja: export NODE_PATH := /usr/share/nodejs
$(WEB_BUILD)/build.ninja: | deps-web
	emcmake cmake -S . -B $(WEB_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DKNOCKABOUT_TESTS=OFF \
	    -DKNOCKABOUT_BENCH=OFF -DKNOCKABOUT_DEVTOOLS=OFF

# build-web/knockabout.html with its .js, .wasm and .data.
web: export NODE_PATH := /usr/share/nodejs
web: deps-web $(WEB_BUILD)/build.ninja
	cmake --build $(WEB_BUILD) -j $(JOBS) --target knockabout

# Serves the page on the loopback interface only.
web-serve: web
	@echo "Knockabout: http://127.0.0.1:$(WEB_PORT)/knockabout.html"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# The page in headless Chromium at a phone's size with touch: lobby, start, drag, play, a finished
# match's gold kept across a reload, landscape, no console error. Screenshots and the page's figures
# go to build-web/test-output; WEB_TEST_ARGS=--quick stops once a tap has started a match.
test-web: web
	node web/test-web.mjs --page $(WEB_BUILD) --out $(WEB_BUILD)/test-output $(WEB_TEST_ARGS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
