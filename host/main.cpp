/*
 * Entry point that passes the command line to pellavo::run and returns its exit code.
 */
#include "host/lib.h"

int main(int argc, char** argv) { return pellavo::run(argc, argv); }
