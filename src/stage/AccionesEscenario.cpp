// AccionesEscenario: being written.
