# Sourced by the install scripts: install_missing PACKAGE... installs, with
# apt-get, only the Debian packages not installed yet (one dpkg query for
# all), through sudo when not root.
install_missing() {
  local installed missing=() p sudo_cmd=""
  installed="$(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
               sed -n 's/ install ok installed$//p' || true)"
  for p in "$@"; do
    grep -qx "$p" <<<"$installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
