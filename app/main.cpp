/*
 * Hands the command line to KeltaMain and returns its result.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return kelta::KeltaMain(argc, argv); }
