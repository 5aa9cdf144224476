#include "ProgramLoop.h"
#include "TrevolanMainWindow.h"

int main(int argc, char** argv)
{
    return RunProgramLoop(argc, argv, [] { return new TrevolanMainWindow; });
}
