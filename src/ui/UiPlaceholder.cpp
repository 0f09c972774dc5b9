// Placeholder so the library has a source until the screens land.
