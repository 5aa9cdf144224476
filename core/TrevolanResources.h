#pragma once

// Registers the embedded pictures (":/images/") and catalogues (":/lang"); safe to call more than once.
// The program, the command line and every test that shows pictures or loads a language call it first.
void RegisterTrevolanResources();
