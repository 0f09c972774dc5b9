// FondoEscenario: being written.
