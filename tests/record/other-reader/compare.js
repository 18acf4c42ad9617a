// Sets what this editor's reader sees in a record beside what another,
// widely used SGF reader (@sabaki/sgf) sees: the same moves, setup stones,
// comments, game information and marks, line by line.
//
//   node compare.js RECORD_VIEW STANDARD_DIR LEGACY_DIR WORK_DIR
//
// For each record of STANDARD_DIR both readers read the file itself. For
// every record of both folders the other reader also reads the file as this
// editor saves it (record_view --write), which must look the same to it as
// the original looks to this editor: saved files are standard files. Legacy
// records use forms only this editor reads (upper-case points, properties
// after the last ")"). Exit code 1 on any difference.
'use strict'

const fs = require('fs')
const path = require('path')
const {spawnSync} = require('child_process')
const sgf = require('@sabaki/sgf')
const iconv = require('iconv-lite')

const [recordView, standardDir, legacyDir, workDir] = process.argv.slice(2)

const setupIds = ['AB', 'AW', 'AE']
const moveIds = ['B', 'W']
const markIds = ['MA', 'TR', 'CR', 'SQ', 'SL', 'DD', 'TB', 'TW']
const composedIds = ['LB', 'AR', 'LN']
// Set by the writer (CA, GM) or not game information.
const notGameInfo = new Set([...setupIds, ...moveIds, ...markIds, ...composedIds, 'C', 'PL', 'VW', 'SYM', 'BG',
  'CA', 'GM'])

function expandPoints(values) {
  const points = []
  for (const value of values) {
    if (!value.includes(':')) {
      points.push(value)
      continue
    }
    for (const [x, y] of sgf.parseCompressedVertices(value))
      points.push(sgf.stringifyVertex([x, y]))
  }
  return [...new Set(points)].sort()
}

// A line of nodes ({id: [values]}) as one list of items, each node in a fixed
// order: setup stones, move, marks, comment. Comments of neighbouring nodes
// join as this editor joins a node without a move into the node above.
function lineItems(nodes, boardSize) {
  const items = []
  for (const node of nodes) {
    for (const id of setupIds)
      if (node[id]) items.push(`${id} ${expandPoints(node[id]).join(',')}`)
    for (const id of moveIds) {
      if (!node[id]) continue
      const value = node[id][0]
      const pass = value === '' || (value.toLowerCase() === 'tt' && boardSize <= 19)
      items.push(`${id} ${pass ? 'pass' : value}`)
    }
    for (const id of markIds)
      if (node[id]) items.push(`${id} ${expandPoints(node[id]).join(',')}`)
    for (const id of composedIds)
      if (node[id]) items.push(`${id} ${[...node[id]].sort().join(',')}`)
    if (node.C) {
      const comment = node.C.join('\n').replace(/\r/g, '')
      const last = items.length - 1
      if (last >= 0 && items[last].startsWith('C '))
        items[last] += '\n' + comment
      else
        items.push(`C ${comment}`)
    }
  }
  return items
}

function gameInfo(root) {
  const info = {}
  for (const id of Object.keys(root).sort())
    if (!notGameInfo.has(id)) info[id] = root[id].join('|')
  return info
}

function view(lines) {
  if (lines.length === 0) return {gameInfo: {}, lines: []}
  const root = lines[0][0]
  const boardSize = parseInt((root.SZ || ['19'])[0], 10)
  return {gameInfo: gameInfo(root), lines: lines.map(line => lineItems(line, boardSize))}
}

function ourView(file, writeTo) {
  const args = writeTo ? [file, '--write', writeTo] : [file]
  const run = spawnSync(recordView, args, {encoding: 'utf8'})
  if (run.status !== 0) throw new Error(`record_view ${args.join(' ')} failed: ${run.stderr}`)
  const games = JSON.parse(run.stdout).games.map(game => {
    const decode = hexText => iconv.decode(Buffer.from(hexText, 'hex'), game.charset)
    const lines = game.lines.map(line =>
      line.map(properties => {
        const node = {}
        for (const [id, values] of properties) node[id] = values.map(decode)
        return node
      }))
    return {charset: game.charset, view: view(lines)}
  })
  return {charsets: games.map(game => game.charset), views: games.map(game => game.view)}
}

// Every line of play of every game, depth first, first variation first: the
// order this editor lists them in.
function otherViews(file, encoding) {
  const games = sgf.parseFile(file, encoding ? {encoding} : {})
  return games.map(game => {
    const lines = []
    const pending = [[game, []]]
    while (pending.length > 0) {
      let [node, line] = pending.pop()
      for (;;) {
        line = [...line, node.data]
        if (node.children.length === 1) {
          node = node.children[0]
          continue
        }
        if (node.children.length === 0) lines.push(line)
        for (let i = node.children.length - 1; i >= 0; --i) pending.push([node.children[i], line])
        break
      }
    }
    return view(lines)
  })
}

function differences(ours, theirs) {
  const a = JSON.stringify(ours, null, 1)
  const b = JSON.stringify(theirs, null, 1)
  return a === b ? null : `  this editor: ${a}\n  other reader: ${b}`
}

let failures = 0
let compared = 0
for (const [dir, standard] of [[standardDir, true], [legacyDir, false]]) {
  for (const name of fs.readdirSync(dir).filter(n => n.endsWith('.sgf')).sort()) {
    const file = path.join(dir, name)
    const written = path.join(workDir, `written-${standard ? 'standard' : 'legacy'}-${name}`)
    const ours = ourView(file, written)
    const checks = [['as saved by this editor', otherViews(written)]]
    // The other reader decodes the whole file in one charset: the first
    // game's, as this editor decided it.
    if (standard) checks.unshift(['as it stands', otherViews(file, ours.charsets[0])])
    for (const [how, theirs] of checks) {
      ++compared
      const diff = differences(ours.views, theirs)
      if (diff) {
        ++failures
        console.log(`${name} (${how}) reads differently:\n${diff}`)
      }
    }
  }
}
console.log(`${compared} comparisons, ${failures} differences`)
process.exit(failures === 0 && compared > 0 ? 0 : 1)
