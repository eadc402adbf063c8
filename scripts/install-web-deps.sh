#!/bin/sh
# Installs what the browser build and its test need, only what is missing:
# emscripten, Chromium (the test's browser), zopfli and pngquant (the page's
# pictures made smaller without a change of look), python3-fonttools (the fonts
# cut to the glyphs the game draws), python3-pil (the page's pictures as WebP),
# and a deb-src entry of our own,
# /etc/apt/sources.list.d/mavrok.sources, so `apt-get source` can fetch the
# sources of SDL2 and its companions (scripts/web-libs.sh builds them).
set -eu

PACKAGES="emscripten chromium dpkg-dev zopfli pngquant python3-fonttools python3-pil"
LIST=/etc/apt/sources.list.d/mavrok.sources

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
APT="$SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

# The deb-src entry mirrors the machine's own Debian entries (same address,
# suites and components). apt refuses two entries for one address whose
# Signed-By differ, so ours carries the same Signed-By as theirs, or none
# when theirs has none.
need_update=""
if [ ! -f "$LIST" ]; then
  uri="http://deb.debian.org/debian"
  suites="" signed="" components="main"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$LIST" ] || continue
    # The first stanza that names Debian's main archive.
    stanza=$(awk -v RS= '/URIs:[^\n]*debian.org\/debian([ \n\/]|$)/ && /Types:[^\n]*deb/ {print; exit}' "$f")
    [ -n "$stanza" ] || continue
    uri=$(printf '%s\n' "$stanza" | sed -n 's/^URIs:[[:space:]]*//p' | head -n1)
    suites=$(printf '%s\n' "$stanza" | sed -n 's/^Suites:[[:space:]]*//p' | head -n1)
    components=$(printf '%s\n' "$stanza" | sed -n 's/^Components:[[:space:]]*//p' | head -n1)
    signed=$(printf '%s\n' "$stanza" | sed -n 's/^Signed-By:[[:space:]]*//p' | head -n1)
    break
  done
  if [ -z "$suites" ] && [ -f /etc/apt/sources.list ]; then
    # One-line entries: "deb [signed-by=KEY] URI SUITE COMPONENT...".
    lines=$(grep -E '^deb[[:space:]].*debian\.org/debian/?[[:space:]]' /etc/apt/sources.list || true)
    if [ -n "$lines" ]; then
      first=$(printf '%s\n' "$lines" | head -n1)
      signed=$(printf '%s\n' "$first" | sed -n 's/.*signed-by=\([^] ]*\).*/\1/p')
      rest=$(printf '%s\n' "$first" | sed 's/^deb[[:space:]]*\(\[[^]]*\]\)\{0,1\}[[:space:]]*//')
      uri=$(printf '%s\n' "$rest" | awk '{print $1}')
      components=$(printf '%s\n' "$rest" | cut -d' ' -f3-)
      suites=$(printf '%s\n' "$lines" | sed 's/^deb[[:space:]]*\(\[[^]]*\]\)\{0,1\}[[:space:]]*//' | awk '{print $2}' | sort -u | tr '\n' ' ' | sed 's/ $//')
    fi
  fi
  if [ -z "$suites" ]; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    suites="$codename $codename-updates"
  fi
  echo "Adding $LIST (deb-src for $suites)"
  {
    echo "# Debian sources of the libraries Mavrok's browser build compiles itself."
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $suites"
    echo "Components: $components"
    if [ -n "$signed" ]; then echo "Signed-By: $signed"; fi
  } > /tmp/mavrok.sources.$$
  $SUDO install -m 0644 /tmp/mavrok.sources.$$ "$LIST"
  rm -f /tmp/mavrok.sources.$$
  need_update=1
fi

if [ -n "$missing" ] || [ -n "$need_update" ]; then
  $APT update -qq
fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $APT install -y -qq --no-install-recommends $missing
fi
