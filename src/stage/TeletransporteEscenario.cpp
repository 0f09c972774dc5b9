// TeletransporteEscenario: being written.
