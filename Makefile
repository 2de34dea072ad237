# Thin wrapper over CMake. `make play` and `make test` work on a fresh Debian machine: both
# first install the packages they need (once; idempotent): `make play` what building and playing
# needs, `make test` also the test tools. `make install` / `make uninstall` put the game under
# $(PREFIX) and take it away again.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# What building and playing needs; the test tools come on top for `make test` and the rest.
PLAY_PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev libbox2d-dev libpugixml-dev \
  libcairo2-dev libfreetype-dev libmp3lame-dev libsndfile1-dev \
  fonts-leckerli-one fonts-kristi fonts-dejavu-core
TEST_PACKAGES := libgtest-dev libbenchmark-dev xvfb xdotool imagemagick xauth
# `make fuzz` also needs clang and its runtime libraries (libFuzzer, the sanitizers).
FUZZ_PACKAGES := clang libclang-rt-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PLAY_STAMP := $(BUILD_DIR)/.deps-play-installed
DEPS_STAMP := $(BUILD_DIR)/.deps-installed
INSTALLED_LIST := $(BUILD_DIR)/installed-files.txt
INSTALLED_PREFIX := $(BUILD_DIR)/installed-prefix.txt
# Instrumented builds live in folders of their own, beside the ordinary one.
FUZZ_BUILD_DIR ?= build-fuzz
ASAN_BUILD_DIR ?= build-asan
# The Debian package is built in a folder of its own, installed under /usr with the binary in
# /usr/games, with Debian's hardening flags.
DEB_BUILD_DIR ?= build-deb
DEB_PACKAGES := dpkg-dev lintian
DEB_FLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= plist settings fnt particle shapes caf png inputscript commandline replay

# The browser build lives in a folder of its own (its libraries are cached there too).
WEB_BUILD_DIR ?= build-web
WEB_PORT ?= 8029

.PHONY: deps deps-play build build-game build-game-quiet play test bench install uninstall contact-sheet clean fuzz asan soak deb deb-test \
        web web-serve web-test

# Installs those of the packages $(1) that are missing, through apt.
install-missing = missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

deps-play: $(PLAY_STAMP)
$(PLAY_STAMP):
	@$(call install-missing,$(PLAY_PACKAGES))
	@mkdir -p $(BUILD_DIR) && touch $@

deps: $(DEPS_STAMP)
$(DEPS_STAMP): $(PLAY_STAMP)
	@$(call install-missing,$(TEST_PACKAGES))
	@mkdir -p $(BUILD_DIR) && touch $@

configure = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

# Everything: the game, the tests and the benchmarks.
build: deps
	$(configure)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game and its resources only.
build-game: deps-play
	$(configure)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target thrustwick

# The game and its resources, quietly: a player sees one line, the build's own output goes to
# $(BUILD_DIR)/build.log (its end is shown when the build fails).
build-game-quiet: deps-play
	@mkdir -p $(BUILD_DIR)
	@echo "Building Thrustwick (details in $(BUILD_DIR)/build.log) ..."
	@{ $(configure) && cmake --build $(BUILD_DIR) -j $(JOBS) --target thrustwick; } > $(BUILD_DIR)/build.log 2>&1 || \
	  { tail -n 30 $(BUILD_DIR)/build.log; echo "The build failed; all of its output is in $(BUILD_DIR)/build.log"; exit 1; }

# Opens a window where there is a display; otherwise runs the headless demo and writes a picture.
# The sound library's own complaints about a missing device ("ALSA lib ...") are left out: the
# game says it in one line of its own.
play: build-game-quiet
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/thrustwick 2>&1 | grep -v '^ALSA lib'; \
	else \
	  echo "No display found (DISPLAY is not set): running headless for 10 seconds of game time instead."; \
	  $(BUILD_DIR)/thrustwick --headless --frames 600 --screenshot $(BUILD_DIR)/headless-play.png && \
	  echo "Wrote $(BUILD_DIR)/headless-play.png"; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Installs under $(PREFIX) (default /usr/local; `sudo make install` there) and keeps the list
# of what was installed for `make uninstall`.
install: build-game
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	cp $(BUILD_DIR)/install_manifest.txt $(INSTALLED_LIST)
	echo "$(PREFIX)" > $(INSTALLED_PREFIX)

# Removes exactly the files the last `make install` wrote (the list has no final newline).
uninstall:
	@if [ ! -f $(INSTALLED_LIST) ]; then echo "Nothing to uninstall: $(INSTALLED_LIST) is missing (make install writes it)."; exit 1; fi
	@while IFS= read -r file || [ -n "$$file" ]; do rm -f "$$file"; done < $(INSTALLED_LIST)
	@prefix=$$(cat $(INSTALLED_PREFIX)); find "$$prefix/share/thrustwick" "$$prefix/share/doc/thrustwick" -depth -type d -empty -delete 2>/dev/null; \
	echo "Removed what make install put under $$prefix."
	@rm -f $(INSTALLED_LIST) $(INSTALLED_PREFIX)

bench: build
	@for b in $(BUILD_DIR)/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

contact-sheet: build
	cmake --build $(BUILD_DIR) --target contact_sheets

# Fuzzes every reader for FUZZ_SECONDS each (make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS="plist shapes").
# New inputs collect in $(FUZZ_BUILD_DIR)/fuzz-corpus/<name>, crashes in .../fuzz-findings/; a
# finding stops the run. Copy a crash into fuzz/reproducers/<name>/ with its fix, so CI replays it.
fuzz: deps
	@$(call install-missing,$(FUZZ_PACKAGES))
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_targets
	@mkdir -p $(FUZZ_BUILD_DIR)/fuzz-findings
	@for name in $(FUZZ_TARGETS); do \
	  work=$(FUZZ_BUILD_DIR)/fuzz-corpus/$$name; mkdir -p $$work; \
	  seeds=fuzz/corpus/$$name; [ -d fuzz/reproducers/$$name ] && seeds="$$seeds fuzz/reproducers/$$name"; \
	  echo "== fuzz_$$name for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD_DIR)/fuzz/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD_DIR)/fuzz-findings/$$name- $$work $$seeds || exit 1; \
	done

# The whole test suite under ASan (leaks included) and UBSan (any report fails its test), in its
# own build folder. Without leak checks: the asset generators during the build (cairo's caches
# live until exit) and the real-window tests (the X11, GL and D-Bus libraries keep memory to
# the end, some of it in drivers already unloaded, where no suppression can name it).
ASAN_CHECKS := abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
ASAN_WINDOW_TESTS := ^WindowTest\.
asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 && \
	  ASAN_OPTIONS=$(ASAN_CHECKS) ctest --output-on-failure -j $(JOBS) -E '$(ASAN_WINDOW_TESTS)' && \
	  ASAN_OPTIONS=$(ASAN_CHECKS):detect_leaks=0 ctest --output-on-failure -R '$(ASAN_WINDOW_TESTS)'

# The package: thrustwick_<version>_<arch>.deb in $(DEB_BUILD_DIR), dependencies read off the
# binary by dpkg-shlibdeps. `make deb-test` installs it, plays 60 frames, checks it with lintian
# and removes it again (as root, or through sudo).
deb: deps-play
	@$(call install-missing,$(DEB_PACKAGES))
	cmake -S . -B $(DEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) --get CPPFLAGS) $$($(DEB_FLAGS) --get CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) --get CPPFLAGS) $$($(DEB_FLAGS) --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) --get LDFLAGS)"
	cmake --build $(DEB_BUILD_DIR) -j $(JOBS) --target thrustwick package_docs
	cd $(DEB_BUILD_DIR) && cpack -G DEB
	@ls $(DEB_BUILD_DIR)/thrustwick_*.deb

deb-test: deb
	SUDO="$(SUDO)" packaging/test-deb.sh $(DEB_BUILD_DIR)/thrustwick_*.deb


# The game in a browser: emscripten and the libraries built from Debian's sources (once, cached
# in $(WEB_BUILD_DIR)), the resources of the desktop build packed beside the program.
web: build-game
	web/build.sh $(BUILD_DIR) $(WEB_BUILD_DIR) $(JOBS)

# Serves the browser build on http://127.0.0.1:$(WEB_PORT)/ until stopped (Ctrl+C).
web-serve:
	@[ -f $(WEB_BUILD_DIR)/index.html ] || { echo "No browser build in $(WEB_BUILD_DIR): run make web first."; exit 1; }
	python3 web/serve.py $(WEB_BUILD_DIR) $(WEB_PORT)

# Plays the browser build in headless Chromium and compares it with the desktop build.
web-test: web
	web/test.sh $(BUILD_DIR) $(WEB_BUILD_DIR)

# The game under ASan (leak checks on) and UBSan, headless on both device classes: long autopilot
# flights, the idle menu's demo, and every screen with each of its buttons pressed (taken from
# the frame trace's touchables), then each button those presses brought on screen; any report,
# crash or failed run fails it (tests/soak.sh). SOAK_JOBS runs at a time (a quarter of the cores
# by default), SOAK_FLIGHT_FRAMES per flight (default 18000, five minutes of play).
SOAK_PACKAGES := jq
SOAK_JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); echo $$(( n >= 8 ? n / 4 : 2 )))
SOAK_FLIGHT_FRAMES ?= 18000
soak: deps
	@$(call install-missing,$(SOAK_PACKAGES))
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(ASAN_BUILD_DIR) -j $(JOBS) --target thrustwick resources
	FLIGHT_FRAMES=$(SOAK_FLIGHT_FRAMES) tests/soak.sh $(ASAN_BUILD_DIR)/thrustwick $(ASAN_BUILD_DIR)/resources \
	  $(ASAN_BUILD_DIR)/soak $(SOAK_JOBS)

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR) $(ASAN_BUILD_DIR) $(DEB_BUILD_DIR) $(WEB_BUILD_DIR)
