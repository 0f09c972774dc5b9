// Escenario: being written.
