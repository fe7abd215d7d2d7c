// Built by the tests twice: with KEY set to a real progress key it must
// build; with a misspelt one the compiler must refuse it.
#include "engine/store.h"
#include "shell/ProgressKeys.h"

void Probe(engine::Store& store) { WriteKey(store, ProgressKey::KEY, 1); }
