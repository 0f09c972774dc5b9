/*
 * Gives the static stage pointer its storage, null at start.
 */
#include "objects/EscenarioObjetos.h"

EscenarioObjetos* EscenarioObjetos::instance = nullptr;
