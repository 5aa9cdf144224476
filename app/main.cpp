#include <QWidget>

#include "ProgramLoop.h"

int main(int argc, char** argv)
{
    return RunProgramLoop(argc, argv, [] { return new QWidget; });
}
