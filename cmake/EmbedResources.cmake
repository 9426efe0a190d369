# Writes OUT_FILE, a C++ source holding the bytes of RES_FILE as the module's
# resources (see Resources.cmake), under the names SYMBOL and SYMBOL_size.
# Run with cmake -P.
file(READ ${RES_FILE} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the one long line every 16 bytes so that compilers and editors cope.
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT_FILE}.tmp
"// Generated from ${RES_FILE}; do not edit.
extern \"C\" const unsigned char ${SYMBOL}[];
extern \"C\" const unsigned long ${SYMBOL}_size;
extern \"C\" const unsigned char ${SYMBOL}[] = {
${bytes}
};
extern \"C\" const unsigned long ${SYMBOL}_size = ${size}UL;
")
file(RENAME ${OUT_FILE}.tmp ${OUT_FILE})
