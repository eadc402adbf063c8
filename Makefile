# The two commands a newcomer needs:
#   make play   installs what is missing, builds and starts the game in a window
#   make test   installs what is missing, builds everything with AddressSanitizer
#               and UndefinedBehaviorSanitizer, and runs every test
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test

.PHONY: play test deps build bench bench-draw contact-sheet clean

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/mavrok

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVROK_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

bench: build
	./$(BUILD)/bench/mavrok_bench

bench-draw: build
	./$(BUILD)/bench/mavrok_draw_bench

contact-sheet: build
	tools/art/contact-sheet $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
