# Writes a C++ source that holds a compiled resource file as the two symbols
# a deliverable's resources are linked as. cmake -DRES=... -DOUT=... -P this
file(READ "${RES}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "// Generated from ${RES}\nextern \"C\" const unsigned char trilune_module_resources[] = {${bytes}};\nextern \"C\" const unsigned long trilune_module_resources_size = ${size};\n")
