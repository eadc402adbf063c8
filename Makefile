# The commands a newcomer needs:
#   make play   installs what is missing, builds and starts the game in a window
#   make web    installs what is missing, builds the game for the browser and
#               serves it on 127.0.0.1 (PORT, default 8080)
#   make test   installs what is missing, builds everything with AddressSanitizer
#               and UndefinedBehaviorSanitizer (and the browser build), and runs
#               every test, the browser's included
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
WEB_BUILD ?= build-web
PORT ?= 8080

.PHONY: play web test deps web-deps build bench bench-draw contact-sheet clean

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

test: deps web-deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVROK_SANITIZE=ON \
	  -DMAVROK_WEB=ON -DMAVROK_WEB_JOBS=$(JOBS)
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
	rm -rf $(BUILD) $(TEST_BUILD) $(WEB_BUILD)
