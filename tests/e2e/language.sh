# The grown-ups' language: from the system (LC_ALL, LC_MESSAGES, LANG, the LANGUAGE list), the
# setting language over it, English where there is no catalogue; stored values stay as they are.
LANG=de_DE.UTF-8 game --script "$(script language_de.script)"
grep -q '"ADS_ENABLED": 1' "$data/prefs.json" || { echo "consent not stored as it is"; cat "$data/prefs.json"; exit 1; }
grep -q '"MainMenu"' "$data/analytics.jsonl" || { echo "screen names changed"; cat "$data/analytics.jsonl"; exit 1; }
grep -q '"message":"Spiel' "$data/outbox.jsonl" || { echo "the reminder is not German"; cat "$data/outbox.jsonl"; exit 1; }
grep -q '"id":2222' "$data/outbox.jsonl" || { echo "the reminder's record changed"; cat "$data/outbox.jsonl"; exit 1; }
grep -q 'mailto:.*subject=Verbesserungsvorschl%c3%a4ge%20f%c3%bcr%20Scrubtopia2.*Gesendet%20von%20Linux' "$data/outbox.jsonl" ||
  { echo "the feedback mail is not German"; cat "$data/outbox.jsonl"; exit 1; }
[ -s consent-de.png ] && [ -s gate-de.png ] || { echo "no screenshots"; exit 1; }

rm -rf "$data"; mkdir -p "$data"
LANG=de_DE.UTF-8 game --set language=ru --script "$(script language_ru.script)"
rm -rf "$data"; mkdir -p "$data"
LANG=de_DE.UTF-8 LANGUAGE=sv:fr:de game --script "$(script language_fr.script)"
rm -rf "$data"; mkdir -p "$data"
LC_ALL=ja_JP.UTF-8 LANG=de_DE.UTF-8 game --script "$(script language_en.script)"
rm -rf "$data"; mkdir -p "$data"
LANG=de_DE.UTF-8 game --set language=en --script "$(script language_en.script)"

# A language with no catalogue is an error, as any setting outside its choices.
rm -rf "$data"; mkdir -p "$data"
expect_status 2 --set language=xx --frames 1 2> err.txt
grep -q "'xx' is not a value of language (one of: system, en, de," err.txt || { cat err.txt; exit 1; }

# A broken catalogue: the game says where and plays in English.
assets="$(cd "$here/../../assets" && pwd)"
mkdir -p broken/locale
for f in "$assets"/*; do [ "$(basename "$f")" = locale ] || ln -s "$f" broken/; done
cp "$assets"/locale/*.po broken/locale/
printf 'msgid "I agree"\nmsgstr "Ich stimme zu\n' > broken/locale/de.po
rm -rf "$data"; mkdir -p "$data"
LANG=de_DE.UTF-8 game --assets broken --script "$(script language_en.script)" 2> err.txt
grep -q 'Texts: broken/locale/de.po:2: the text has no closing double quote; the game speaks English' err.txt || { cat err.txt; exit 1; }
