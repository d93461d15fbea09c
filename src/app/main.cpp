/*
 * Hands the arguments to the command line; its result becomes the exit code.
 */
#include "app/Cli.h"

int main(int argc, char** argv) { return dr::RunCommandLine(argc, argv); }
