# make run   builds everything and starts the program
# make test  builds everything and runs every test suite through ctest
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
# Deployment settings for the first configure of $(BUILD), for example
#   make run CMAKE_FLAGS="-DPELLAVO_MAKER_SITE=https://… -DPELLAVO_UPDATE_ENDPOINT=… -DPELLAVO_UPDATER_PUBKEY=…"
CMAKE_FLAGS ?=
# The full backup file's key, 32 bytes as 64 hex digits, comes from the
# environment or the command line: make run PELLAVO_BACKUP_KEY=…
# Without it a development build uses the development key, made once at
# random and kept beside the sources in $(DEV_BACKUP_KEY_FILE) (git-ignored),
# so that make clean keeps it and the backups written with it stay readable.
# A release build (RELEASE=1) refuses to build without a key.
RELEASE ?=
DEV_BACKUP_KEY_FILE := .backup-key.hex
# The key this build's web UI carries.
BACKUP_KEY_FILE := $(BUILD)/backup-key.hex

BUILD_PACKAGES := build-essential pkg-config cmake libgtk-3-dev libwebkit2gtk-4.1-dev \
  libsoup-3.0-dev libbrotli-dev libsodium-dev nlohmann-json3-dev libgtest-dev
TEST_PACKAGES := xvfb xauth webkit2gtk-driver xdotool imagemagick minisign libx11-dev dbus-daemon dbus-bin at-spi2-core python3-pyatspi

UI_SOURCES := $(shell find ui -type f 2>/dev/null)
UI_CONFIG := package.json package-lock.json vite.config.ts tailwind.config.ts postcss.config.js tsconfig.json

.PHONY: run test deps build ui bench clean

deps:
	@tools/install-packages.sh $(BUILD_PACKAGES) $(TEST_PACKAGES)
	@$(MAKE) --no-print-directory node_modules/.package-lock.json

node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund --loglevel=error

ui: deps dist/index.html

# The key is read from the environment inside the recipes, so that neither
# the echoed commands nor make -n ever show it. The file changes only when
# the key does, and the web UI is rebuilt then. A build folder made before
# the development key moved beside the sources hands its key over once.
$(BACKUP_KEY_FILE): FORCE
	@mkdir -p $(@D); given="$${PELLAVO_BACKUP_KEY:-}"; \
	if [ -n "$$given" ]; then \
	  if [[ ! "$$given" =~ ^[0-9a-fA-F]{64}$$ ]]; then \
	    echo "PELLAVO_BACKUP_KEY must be 32 bytes written as 64 hex digits." >&2; exit 1; fi; \
	  given="$${given,,}"; \
	elif [ -n "$(RELEASE)" ]; then \
	  echo "A release build needs the full backup file's key: PELLAVO_BACKUP_KEY=<64 hex digits>." >&2; exit 1; \
	else \
	  dev=$(DEV_BACKUP_KEY_FILE); \
	  if [ ! -s $$dev ] && [[ "$$(cat $@ 2>/dev/null)" =~ ^[0-9a-f]{64}$$ ]]; then \
	    (umask 077 && cp $@ $$dev.tmp) && mv $$dev.tmp $$dev; \
	    echo "Kept the development key of the full backup file from $@ in $$dev." >&2; \
	  elif [ ! -s $$dev ]; then \
	    (umask 077 && od -An -tx1 -N32 /dev/urandom | tr -d ' \n' > $$dev.tmp && echo >> $$dev.tmp) && mv $$dev.tmp $$dev; \
	    echo "No PELLAVO_BACKUP_KEY given: made a random development key for the full backup file in $$dev; keep it, backups written with it need it." >&2; fi; \
	  given="$$(cat $$dev)"; fi; \
	if [ "$$(cat $@ 2>/dev/null)" != "$$given" ]; then \
	  (umask 077 && printf '%s\n' "$$given" > $@.tmp) && mv $@.tmp $@; fi

FORCE:

dist/index.html: $(wildcard $(UI_SOURCES)) $(UI_CONFIG) node_modules/.package-lock.json $(BACKUP_KEY_FILE)
	PELLAVO_BACKUP_KEY="$$(cat $(BACKUP_KEY_FILE))" npx vite build --logLevel warn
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
