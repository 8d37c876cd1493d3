// Makes the browser game's icons from the game's own art (the duck and the soap bubbles) into
// src/app/web/: icon-192.png, icon-512.png, a maskable 512 one (its picture inside the middle 80 %,
// which launchers may cut to any shape) and apple-touch-icon.png (180). Drawn by Debian's chromium:
//   node tools/web/icons.cjs   (env: SCRUB_WEB_NODE_MODULES from tools/web/test-deps.sh, CHROMIUM)
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require(path.join(process.env.SCRUB_WEB_NODE_MODULES, 'playwright-core'));

const root = path.resolve(__dirname, '../..');
const art = (name) => fs.readFileSync(path.join(root, 'assets/art', name + '.svg'), 'utf8');
// An art file placed as a nested picture: x, y, width (its height follows its own proportions).
function place(name, x, y, w) {
  const svg = art(name);
  const [, vw, vh] = /viewBox="0 0 ([\d.]+) ([\d.]+)"/.exec(svg);
  const h = w * vh / vw;
  return svg.replace('<svg ', `<svg x="${x}" y="${y}" width="${w}" height="${h}" `);
}

// In a 512 x 512 box; a maskable icon fills the whole square and keeps its picture in the middle.
function icon(maskable) {
  const k = maskable ? 0.78 : 1;
  const at = (v) => 256 + (v - 256) * k;
  const ground = maskable
    ? '<rect width="512" height="512" fill="#8cd9e6"/>'
    : '<rect x="16" y="16" width="480" height="480" rx="108" fill="#8cd9e6" stroke="#3a2a4a" stroke-width="14"/>';
  return `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
${ground}
<ellipse cx="256" cy="${at(400)}" rx="${190 * k}" ry="${40 * k}" fill="#ffffff" fill-opacity="0.55"/>
${place('bubble', at(66), at(70), 110 * k)}
${place('bubble', at(376), at(96), 74 * k)}
${place('duck', at(62), at(118), 390 * k)}
</svg>`;
}

async function main() {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true });
  try {
    const page = await browser.newPage({ viewport: { width: 512, height: 512 } });
    const out = [['icon-192.png', 192, false], ['icon-512.png', 512, false], ['icon-maskable-512.png', 512, true],
      ['apple-touch-icon.png', 180, true]];
    for (const [name, size, maskable] of out) {
      await page.setViewportSize({ width: size, height: size });
      await page.setContent(`<html><body style="margin:0;background:transparent">
        <div style="width:${size}px;height:${size}px">${icon(maskable).replace('width="512" height="512"', `width="${size}" height="${size}"`)}</div></body></html>`);
      await page.screenshot({ path: path.join(root, 'src/app/web', name), omitBackground: true });
      console.log('made src/app/web/' + name);
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error('icons: ' + e.message);
  process.exit(1);
});
