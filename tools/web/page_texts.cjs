// The page's own texts in the game's languages: from the msgctxt "web" entries of
// assets/locale/<code>.po, writes OUT/texts.js (window.scrubPageTexts, English text to translation
// per language) and OUT/manifest-<code>.webmanifest, the web manifest with its description and
// language in that language. index.html picks them by navigator.languages.
//   node tools/web/page_texts.cjs LOCALE_DIR MANIFEST OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const [locale, manifestFile, out] = process.argv.slice(2);
if (!out) throw new Error('usage: page_texts.cjs LOCALE_DIR MANIFEST OUT_DIR');

// Only what these files use: msgctxt, msgid, msgstr and continued strings; fuzzy entries are skipped.
function readPo(file) {
  const entries = [];
  let e = null, part = null, fuzzy = false;
  const unquote = (s, line) => {
    if (!/^".*"$/.test(s)) throw new Error(file + ':' + line + ': expected a text in double quotes');
    return JSON.parse(s);
  };
  const done = () => { if (e && e.id !== undefined && e.text !== undefined && !e.fuzzy) entries.push(e); e = null; };
  fs.readFileSync(file, 'utf8').split('\n').forEach((raw, i) => {
    const line = raw.trim();
    if (!line) return;
    if (line.startsWith('#')) { if (/^#,.*fuzzy/.test(line)) fuzzy = true; return; }
    const m = /^(msgctxt|msgid|msgstr)\s+(.*)$/.exec(line);
    if (m) {
      if (m[1] === 'msgctxt' || (m[1] === 'msgid' && !(e && e.context !== undefined && e.id === undefined))) {
        done();
        e = { fuzzy };
        fuzzy = false;
      }
      part = m[1] === 'msgctxt' ? 'context' : m[1] === 'msgid' ? 'id' : 'text';
      e[part] = unquote(m[2], i + 1);
    } else if (e && part) {
      e[part] += unquote(line, i + 1);
    } else {
      throw new Error(file + ':' + (i + 1) + ': not a PO line');
    }
  });
  done();
  return entries;
}

const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
const texts = {};
for (const f of fs.readdirSync(locale).filter((f) => f.endsWith('.po')).sort()) {
  const code = path.basename(f, '.po');
  const mine = texts[code] = {};
  for (const e of readPo(path.join(locale, f)))
    if (e.context === 'web' && e.text) mine[e.id] = e.text;
  const translated = Object.assign({}, manifest, { lang: code });
  if (mine[manifest.description]) translated.description = mine[manifest.description];
  fs.writeFileSync(path.join(out, 'manifest-' + code + '.webmanifest'), JSON.stringify(translated, null, 2) + '\n');
}
fs.writeFileSync(path.join(out, 'texts.js'),
  '// Made by tools/web/page_texts.cjs from assets/locale.\nwindow.scrubPageTexts = ' + JSON.stringify(texts) + ';\n');
