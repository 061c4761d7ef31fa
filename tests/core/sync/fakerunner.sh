#!/bin/sh
# A stand-in script runner for the bridge tests. Called as: -l JavaScript <script> <ops> <result>.
# Records its arguments, LANG and whether the ops file existed, then behaves as KELP_FAKE_MODE says.
if [ -n "$KELP_FAKE_LOG" ]; then
    printf '%s\n' "$@" > "$KELP_FAKE_LOG"
    printf 'LANG=%s\n' "$LANG" >> "$KELP_FAKE_LOG"
    [ -f "$4" ] && echo "ops-present" >> "$KELP_FAKE_LOG"
fi
case "$KELP_FAKE_MODE" in
    fail)      printf '%b' "$KELP_FAKE_TEXT" >&2; exit "${KELP_FAKE_STATUS:-1}" ;;
    result)    printf '%b' "$KELP_FAKE_TEXT" > "$5"; exit 0 ;;
    echo)      cat "$4" > "$5"; exit 0 ;;
    noresult)  exit 0 ;;
    chatty)    printf 'ok\n'; printf 'ignored warning\n' >&2; printf '[]' > "$5"; exit 0 ;;
    hang)      sleep 300 & echo $! > "$KELP_FAKE_LOG.child"; wait ;;
    flood)     head -c 20000000 /dev/zero | tr '\0' 'e' >&2; head -c 50000000 /dev/zero; exit 1 ;;
    crash)     kill -SEGV $$ ;;
    perms)     printf '[{"op":"perms","ops":"%s","folder":"%s"}]' "$(stat -c %a "$4")" \
                   "$(stat -c %a "$(dirname "$4")")" > "$5"; exit 0 ;;
    *)         echo "unknown mode" >&2; exit 3 ;;
esac
