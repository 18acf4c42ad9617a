// Reads one record with an SGF reader from npm and prints how many nodes it
// built, so a whole-process timing of this script is the time that reader
// takes to open the file. The packages are found through NODE_PATH.
//
//   node npm-reader.js sabaki|smartgame FILE
'use strict'

const fs = require('fs')

const [reader, file] = process.argv.slice(2)

// @sabaki/sgf: a list of root nodes, each with its children.
function readWithSabaki(text) {
  const sgf = require('@sabaki/sgf')
  const pending = [...sgf.parse(text)]
  let nodes = 0
  while (pending.length > 0) {
    const node = pending.pop()
    ++nodes
    for (const child of node.children) pending.push(child)
  }
  return nodes
}

// smartgame: game trees of node sequences, variations in sequences.
function readWithSmartgame(text) {
  const smartgame = require('smartgame')
  const pending = [...smartgame.parse(text).gameTrees]
  let nodes = 0
  while (pending.length > 0) {
    const tree = pending.pop()
    nodes += tree.nodes.length
    for (const variation of tree.sequences || []) pending.push(variation)
  }
  return nodes
}

const readers = {sabaki: readWithSabaki, smartgame: readWithSmartgame}
if (!readers[reader] || !file) {
  console.error('usage: node npm-reader.js sabaki|smartgame FILE')
  process.exit(2)
}
const text = fs.readFileSync(file, 'utf8')
console.log(`${reader}: ${readers[reader](text)} nodes`)
