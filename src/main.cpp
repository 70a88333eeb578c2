// modelgen: reads a MySQL or SQLite schema and writes Go model code for gorm.
#include "data/cmd/cmd.h"

int main(int argc, char** argv) { return mg::cmd::Main(argc, argv); }
