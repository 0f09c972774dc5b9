// Placeholder so the library has a source until the puzzles land.
