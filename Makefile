# make run   builds everything and starts the program
# make test  builds everything and runs every test suite through ctest
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
# Deployment settings for the first configure of $(BUILD), for example
#   make run CMAKE_FLAGS="-DPELLAVO_MAKER_SITE=https://… -DPELLAVO_UPDATE_ENDPOINT=… -DPELLAVO_UPDATER_PUBKEY=…"
CMAKE_FLAGS ?=

BUILD_PACKAGES := build-essential pkg-config cmake libgtk-3-dev libwebkit2gtk-4.1-dev \
  libsoup-3.0-dev libbrotli-dev libsodium-dev nlohmann-json3-dev libgtest-dev
TEST_PACKAGES := xvfb xauth webkit2gtk-driver xdotool imagemagick minisign libx11-dev

UI_SOURCES := $(shell find ui -type f 2>/dev/null)
UI_CONFIG := package.json package-lock.json vite.config.ts tailwind.config.ts postcss.config.js tsconfig.json

.PHONY: run test deps build ui bench clean

deps:
	@tools/install-packages.sh $(BUILD_PACKAGES) $(TEST_PACKAGES)
	@$(MAKE) --no-print-directory node_modules/.package-lock.json

node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund --loglevel=error

ui: deps dist/index.html

dist/index.html: $(wildcard $(UI_SOURCES)) $(UI_CONFIG) node_modules/.package-lock.json
	npx vite build --logLevel warn
	@touch $@

build: ui
	@if [ ! -f $(BUILD)/CMakeCache.txt ] || [ -n "$(CMAKE_FLAGS)" ]; then \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS); fi
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
	  exec xvfb-run -a $(BUILD)/pellavo; else exec $(BUILD)/pellavo; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j 2

bench: build
	npx vitest run --config bench/vitest.config.ts
	@for script in bench/*.program.mjs; do [ -e "$$script" ] && \
	  PELLAVO_BINARY=$(BUILD)/pellavo_e2e PELLAVO_CLOSE_REQUEST=$(BUILD)/send_close_request \
	  xvfb-run -a -s "-screen 0 1920x1200x24" node "$$script"; done; true

clean:
	rm -rf $(BUILD) dist
