#!/usr/bin/env bash
# Two netmatch programs, the host and the guest, play one match over real
# ENet sockets on localhost: every tick both confirmed has the same digest on
# both, and both keep the same replay, byte for byte.
#   two_programs.sh NETMATCH SCRIPT WORKDIR
set -euo pipefail
netmatch=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
for attempt in 1 2 3 4 5; do
  # A port of its own for each attempt: another test may hold one.
  port=$((30000 + (RANDOM % 20000)))
  "$netmatch" --udp-host "$port" --replay-out host.replay <"$script" >host.out 2>host.err &
  host=$!
  sleep 0.2
  if ! kill -0 "$host" 2>/dev/null; then
    wait "$host" || true
    echo "the host could not listen on $port: $(cat host.err)" >&2
    continue
  fi
  status=0
  "$netmatch" --udp-join "127.0.0.1:$port" --replay-out guest.replay <"$script" >guest.out \
    2>guest.err || status=$?
  host_status=0
  wait "$host" || host_status=$?
  cat host.err guest.err >&2
  if [ "$status" -ne 0 ] || [ "$host_status" -ne 0 ]; then
    echo "netmatch ended with $host_status (host) and $status (guest)" >&2
    exit 1
  fi
  ticks=$(grep -c ' host=' host.out || true)
  if [ "$ticks" -lt 100 ]; then
    echo "only $ticks ticks confirmed" >&2
    exit 1
  fi
  if ! diff <(grep ' host=' host.out | sed 's/ host=/ /') \
            <(grep ' guest=' guest.out | sed 's/ guest=/ /') >digests.diff; then
    echo "the two programs' digests differ:" >&2
    head -5 digests.diff >&2
    exit 1
  fi
  cmp host.replay guest.replay
  echo "two programs agree on $ticks ticks and one replay"
  exit 0
done
echo "no free port in five attempts" >&2
exit 1
