// Makes tools/map/states.txt, the small outline extract that make_map reads.
//
// Run by hand (never by the build):   node tools/map/extract.mjs
//
// It installs the npm package "us-atlas" (the U.S. Census Bureau's
// public-domain state outlines as TopoJSON) into a temporary folder, decodes
// the states, keeps the 48 contiguous states and the District of Columbia,
// simplifies the shared arcs (so that neighbouring states keep identical
// borders), drops islands too small to show at 320x200, and writes every
// ring as longitude/latitude in hundredths of a degree. The projection onto
// the screen is done by make_map, because the region rules there are written
// in degrees.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ATLAS_VERSION = '3.0.1';
// Douglas-Peucker tolerance in degrees of latitude (longitude is scaled by
// cos 38 degrees first): about a quarter of a screen pixel.
const TOLERANCE = 0.05;
// Rings smaller than this (square degrees, scaled the same way) are dropped:
// about half a screen pixel.
const MIN_RING_AREA = 0.02;
const LON_SCALE = Math.cos((38 * Math.PI) / 180);

// FIPS codes of what is not drawn: Alaska, Hawaii and the territories.
const LEFT_OUT = new Set(['02', '15', '60', '66', '69', '72', '78']);

const here = dirname(fileURLToPath(import.meta.url));
const output = join(here, 'states.txt');

function loadAtlas() {
  const dir = mkdtempSync(join(tmpdir(), 'plot-map-'));
  try {
    execFileSync('npm', ['install', '--no-save', '--no-audit', '--no-fund', '--prefix', dir,
      `us-atlas@${ATLAS_VERSION}`], { stdio: 'inherit' });
    const file = join(dir, 'node_modules', 'us-atlas', 'states-10m.json');
    return JSON.parse(readFileSync(file, 'utf8'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Arcs are stored quantized and delta-encoded: the first position is
// absolute, every later one the difference to the one before.
function decodeArcs(topology) {
  const [sx, sy] = topology.transform.scale;
  const [tx, ty] = topology.transform.translate;
  return topology.arcs.map((arc) => {
    let x = 0;
    let y = 0;
    return arc.map(([dx, dy]) => {
      x += dx;
      y += dy;
      return [x * sx + tx, y * sy + ty];
    });
  });
}

function perpendicularDistance(p, a, b) {
  const ax = a[0] * LON_SCALE, ay = a[1];
  const bx = b[0] * LON_SCALE, by = b[1];
  const px = p[0] * LON_SCALE, py = p[1];
  const dx = bx - ax, dy = by - ay;
  const length2 = dx * dx + dy * dy;
  if (length2 === 0) return Math.hypot(px - ax, py - ay);
  let t = ((px - ax) * dx + (py - ay) * dy) / length2;
  t = Math.max(0, Math.min(1, t));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Douglas-Peucker; the end points always stay, so arcs still meet.
function simplify(points) {
  if (points.length <= 2) return points.slice();
  const keep = new Array(points.length).fill(false);
  keep[0] = keep[points.length - 1] = true;
  const stack = [[0, points.length - 1]];
  while (stack.length) {
    const [first, last] = stack.pop();
    let worst = -1;
    let worstDistance = 0;
    for (let i = first + 1; i < last; i++) {
      const d = perpendicularDistance(points[i], points[first], points[last]);
      if (d > worstDistance) {
        worstDistance = d;
        worst = i;
      }
    }
    if (worst >= 0 && worstDistance > TOLERANCE) {
      keep[worst] = true;
      stack.push([first, worst], [worst, last]);
    }
  }
  // A closed arc (an island) keeps at least three corners.
  if (points.length > 3 && keep.filter(Boolean).length < 4) {
    keep[Math.floor(points.length / 3)] = keep[Math.floor((2 * points.length) / 3)] = true;
  }
  return points.filter((_, i) => keep[i]);
}

function ringFromArcs(arcIndexes, arcs) {
  const ring = [];
  for (const index of arcIndexes) {
    const arc = index >= 0 ? arcs[index] : arcs[~index].slice().reverse();
    // Consecutive arcs share their joining position.
    ring.push(...(ring.length ? arc.slice(1) : arc));
  }
  return ring;
}

function ringArea(ring) {
  let sum = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    sum += (ring[j][0] * LON_SCALE) * ring[i][1] - (ring[i][0] * LON_SCALE) * ring[j][1];
  }
  return Math.abs(sum) / 2;
}

function toHundredths(ring) {
  const out = [];
  for (const [lon, lat] of ring) {
    const p = [Math.round(lon * 100), Math.round(lat * 100)];
    const last = out[out.length - 1];
    if (!last || last[0] !== p[0] || last[1] !== p[1]) out.push(p);
  }
  // The closing position repeats the first; the reader closes rings itself.
  if (out.length > 1 && out[0][0] === out.at(-1)[0] && out[0][1] === out.at(-1)[1]) out.pop();
  return out;
}

const topology = loadAtlas();
const arcs = decodeArcs(topology).map(simplify);
const states = topology.objects.states.geometries
  .filter((g) => !LEFT_OUT.has(g.id))
  .sort((a, b) => a.properties.name.localeCompare(b.properties.name));

const lines = [
  '# State outlines for make_map: the 48 contiguous states and the District of',
  '# Columbia, from the U.S. Census Bureau\'s public-domain cartographic boundaries',
  `# (npm package us-atlas ${ATLAS_VERSION}, states-10m.json), simplified by tools/map/extract.mjs.`,
  '# "state <code> <name>" starts a state; each "ring <count>" line that follows is',
  '# followed by <count> corners, longitude latitude pairs in hundredths of a degree.',
];
let corners = 0;
for (const state of states) {
  const polygons = state.type === 'Polygon' ? [state.arcs] : state.arcs;
  const rings = [];
  for (const polygon of polygons) {
    for (const arcIndexes of polygon) {
      const ring = ringFromArcs(arcIndexes, arcs);
      if (ringArea(ring) < MIN_RING_AREA) continue;
      const points = toHundredths(ring);
      if (points.length >= 3) rings.push(points);
    }
  }
  lines.push(`state ${state.id} ${state.properties.name}`);
  for (const ring of rings) {
    corners += ring.length;
    // Ten corners a line keeps the file readable in a diff.
    lines.push(`ring ${ring.length}`);
    for (let i = 0; i < ring.length; i += 10) {
      lines.push('  ' + ring.slice(i, i + 10).map(([x, y]) => `${x} ${y}`).join('  '));
    }
  }
}
writeFileSync(output, lines.join('\n') + '\n');
console.log(`${output}: ${states.length} states, ${corners} corners`);
