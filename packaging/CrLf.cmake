# Writes a copy of a text file with Windows line ends (CR LF):
#   cmake -DIN=FILE -DOUT=FILE -P CrLf.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
