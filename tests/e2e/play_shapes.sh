# The play-through at 20:9 (1600x720) and 16:10 (1280x800), shapes between those whose pictures the
# screen checks compare: what the script expects of the screen (every hint and glow on it, every
# touch target fit) holds there too.
for size in 1600x720 1280x800; do
  rm -rf "$data"; mkdir -p "$data"
  game --size "$size" --seed 7 --now "2024-03-03 14:05:09" --script "$(script play_through.script)" 2> err.txt ||
    { echo "at $size:"; cat err.txt; exit 1; }
done
