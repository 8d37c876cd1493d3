# Random taps, drags and back keys over every screen of the real game (the navigation's panel
# list, so new screens join by themselves), seeded: it runs to the end, reaches every screen, and
# logs no error line; the sanitizers (leak detection included) report nothing.
for seed in 1 2; do
  rm -rf "$data" && mkdir -p "$data"
  game --monkey 2500 --seed "$seed" 2>"$work/monkey.txt" || { tail -40 "$work/monkey.txt"; exit 1; }
  grep -F "Monkey: 2500 steps" "$work/monkey.txt" || { tail -20 "$work/monkey.txt"; exit 1; }
  grep -F "not reached" "$work/monkey.txt" && exit 1
  if grep -E "^error: |ERROR: |runtime error" "$work/monkey.txt"; then
    echo "error lines during the monkey run (seed $seed)"
    exit 1
  fi
done
