# The commands a newcomer needs:
#   make play   installs what is missing, builds and starts the game in a window
#   make web    installs what is missing, builds the game for the browser and
#               serves it on 127.0.0.1 (PORT, default 8080)
#   make test   installs what is missing, builds everything with AddressSanitizer
#               and UndefinedBehaviorSanitizer (and the browser build), and runs
#               every test, the browser's included (each fuzz target 30 s among them)
#   make check  the native tests alone (no browser build, no fuzzing), in a
#               Release build of their own: the quick command between changes
#   make format rewrites every C++ file as .clang-format says (a test checks it)
# and for fuzzing: make fuzz [FUZZ_SECONDS=600]
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
CHECK_BUILD ?= build-check
WEB_BUILD ?= build-web
PORT ?= 8080
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_COV_BUILD ?= build-fuzz-cov

.PHONY: play web test check deps web-deps build bench bench-draw bench-paint contact-sheet clean fuzz fuzz-build fuzz-coverage format

deps:
	@sh scripts/install-deps.sh

web-deps:
	@sh scripts/install-web-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/mavrok

# The desktop build makes the assets; the browser build packs them.
web: deps web-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS) --target mavrok_assets
	sh scripts/web-build.sh $(WEB_BUILD) $(BUILD)/assets $(JOBS)
	node tools/web/serve.mjs $(WEB_BUILD)/game/page --port $(PORT)

# The fuzz targets build with clang in a folder of their own (only the
# libraries they need, no tests, no assets); the test run gives each 30 s.
test: deps web-deps fuzz-build
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVROK_SANITIZE=ON \
	  -DMAVROK_WEB=ON -DMAVROK_WEB_JOBS=$(JOBS) -DMAVROK_FUZZ_BUILD=$(abspath $(FUZZ_BUILD))
	cmake --build $(TEST_BUILD) -j$(JOBS)
	sh tests/check-labels.sh $(TEST_BUILD)
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

format: deps
	sh scripts/check-format.sh fix

# The unit, scenario and replay tiers (ctest -L); the browser and fuzz
# tiers run in make test.
check: deps
	cmake -S . -B $(CHECK_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(CHECK_BUILD) -j$(JOBS)
	sh tests/check-labels.sh $(CHECK_BUILD)
	cd $(CHECK_BUILD) && ctest --output-on-failure -j$(JOBS) -L '^(unit|scenario|replay)$$'

fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVROK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets

# Each fuzz target for FUZZ_SECONDS (side by side, one process each), then
# what each found; status 1 when anything was.
fuzz: fuzz-build
	sh fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Line coverage of the two readers over what the fuzzers have kept so far
# (the seeds plus $(FUZZ_BUILD)/fuzz/work).
fuzz-coverage: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_COV_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVROK_FUZZ=ON \
	  -DMAVROK_FUZZ_COVERAGE=ON
	cmake --build $(FUZZ_COV_BUILD) -j$(JOBS) --target fuzz_targets
	sh fuzz/coverage.sh $(FUZZ_COV_BUILD) $(FUZZ_BUILD)

bench: build
	./$(BUILD)/bench/mavrok_bench

bench-draw: build
	./$(BUILD)/bench/mavrok_draw_bench

bench-paint: build
	./$(BUILD)/bench/mavrok_paint_bench

contact-sheet: build
	tools/art/contact-sheet $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CHECK_BUILD) $(WEB_BUILD) $(FUZZ_BUILD) $(FUZZ_COV_BUILD)
