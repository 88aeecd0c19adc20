#!/usr/bin/env bash
# Pictures of the account screens for docs/screenshots/: starts a throw-away toffola-server with a
# staff account, a few players, a support ticket and a bug report, then takes each screen with
# `toffola --script FILE --screenshot PNG` (portrait, and landscape for most of them).
# Usage: scripts/account-screenshots.sh [output folder]   (after a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
out=${1:-docs/screenshots}
work=$(mktemp -d /tmp/toffola-shots.XXXXXX)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$out"

printf 'Chief-pass-1\n' >"$work/staff-password"
"$bin/server/toffola-server" --data-dir "$work/server" admin create-staff chief --role Admin \
  --password-file "$work/staff-password" >/dev/null
# shellcheck source=scripts/screenshot-server.sh
source scripts/screenshot-server.sh
start_screenshot_server
password=Sweet-pass-42
while read -r name nick kills level; do
  nick=${nick//_/ }
  post kt_Register.php "name=$name&nick=$nick&password=$password&kills=0&deaths=1&score=0&coins=0&email=$name@example.com&multiemail=0&emailVerification=1&uIP=127.0.0.1&hash=$(sig "$name$password")" >/dev/null
  record=$(post kt_Login.php "name=$name&password=$password")
  id=$(cut -d'|' -f9 <<<"$record")
  session=$(cut -d'|' -f16 <<<"$record")
  post kt_DataBase.php "kills=$kills&deaths=$level&score=34&Life=5&CheckMessage=0&name=$name&typ=1&hash=$(sig "$name")&session=$session" >/dev/null
  post kt_DataBase.php "coins=3200&name=$id&typ=6&hash=$(sig "$id")&session=$session" >/dev/null
  case $name in
    lena) post kt_Support.php "hash=$(sig "$nick")&name=$nick&title=Lost my stars&content=My progress is lost: the stars of level 8 are gone&type=1&session=$session" >/dev/null ;;
    oskar) post kt_Bugs.php "hash=$(sig "$nick")&name=$nick&title=Something else&content=A sweet stayed in the air after a bomb&type=1&session=$session" >/dev/null ;;
  esac
done <<'PLAYERS'
mira Mira_Sweet 4210 12
tomas Tomas 3890 11
lena Lena_Drops 2750 9
oskar Oskar 1980 7
yuki Yuki_Candy 1200 5
ravi Ravi 640 3
PLAYERS

signin() { printf 'type SignIn/UserName %s\ntype SignIn/Password %s\nclick SignIn/SignInButton\nwait-for Welcome\n' "$1" "$2"; }
staff="$(signin chief Chief-pass-1)
click Welcome/AdminPanel
wait-for Accounts/Search
type Accounts/Search lena
click Accounts/SearchButton"
declare -A scripts=(
  [sign-in]=""
  [sign-up]="click SignIn/CreateAccount
wait-for SignUp/UserName
type SignUp/UserName nadia
type SignUp/NickName Nadia
type SignUp/Email nadia@example
type SignUp/Password pass-word1
type SignUp/RePassword pass-word1
click SignUp/Register"
  [welcome]="$(signin lena $password)"
  [profile]="$(signin lena $password)
click Welcome/Profile"
  [ranking]="$(signin lena $password)
click Welcome/Ranking
wait-for List/Content/Rank_6"
  [support]="$(signin lena $password)
click Welcome/Support
wait 1"
  [moderation]="$staff"
  [moderation-support]="$staff
click SupportTab
wait-for Tickets/Content/Ticket_1
click Tickets/Content/Ticket_1"
  [sign-in-landscape]=""
  [sign-up-landscape]="click SignIn/CreateAccount
wait-for SignUp/UserName
type SignUp/UserName nadia"
  [welcome-landscape]="$(signin lena $password)"
  [profile-landscape]="$(signin lena $password)
click Welcome/Profile"
  [ranking-landscape]="$(signin lena $password)
click Welcome/Ranking
wait-for List/Content/Rank_6"
  [support-landscape]="$(signin lena $password)
click Welcome/Support
wait 1"
  [moderation-landscape]="$staff
wait-for Tickets/Content/Ticket_1
click Tickets/Content/Ticket_1"
)
for shot in "${!scripts[@]}"; do
  size="--width 720 --height 1280"
  [[ $shot == *landscape ]] && size="--width 1280 --height 720"
  printf '%s\n' "${scripts[$shot]}" >"$work/$shot.txt"
  # shellcheck disable=SC2086
  "$bin/src/app/toffola" --server "$url" --data-dir "$work/device-$shot" $size \
    --script "$work/$shot.txt" --screenshot "$out/accounts-$shot.png" --after 1 2>"$work/$shot.log" ||
    { echo "$shot failed:"; cat "$work/$shot.log"; exit 1; }
  echo "$out/accounts-$shot.png"
done
