#!/bin/sh
# Writes the picture fixtures with ImageMagick (Debian's imagemagick), apart
# from the code under test: each a 40 x 20 picture, its left half one colour
# and its right half another, stored in the depth its name says. The test
# writes the colours out itself. Run it from this folder; the files are
# checked in. orange-1bit.png is the square a user made with
# `convert -size 100x100 xc:orange`: a palette of orange and white, 1 bit;
# orange-1bit-400x300.png the same at a photograph's shape, large enough
# that a face shrinks it to less than half.
set -e
C=/usr/bin/convert
$C -size 100x100 xc:orange -strip orange-1bit.png
$C -size 400x300 xc:orange -strip orange-1bit-400x300.png
$C -size 20x20 'xc:#FFA500' -size 20x20 'xc:#000080' +append -strip \
   -define png:color-type=3 -define png:bit-depth=1 indexed1.png
$C -size 20x20 'xc:#C81E3C' -size 20x20 'xc:#14A05A' +append -strip \
   -define png:color-type=3 -define png:bit-depth=8 indexed8.png
$C -size 20x20 'xc:#404040' -size 20x20 'xc:#C8C8C8' +append -strip \
   -define png:color-type=0 -define png:bit-depth=8 grey.png
$C -size 20x20 'xc:#646464' -size 20x20 'xc:#C8C8C880' +append -strip \
   -define png:color-type=4 -define png:bit-depth=8 greyalpha.png
$C -size 20x20 'xc:#0A78FA' -size 20x20 'xc:#FA0A0A80' +append -strip \
   -define png:color-type=6 -define png:bit-depth=8 rgba.png
$C -size 20x20 'xc:#E03020' -size 20x20 'xc:#2040E0' +append -strip palette.gif
# A bottom row of a gradient gives the bitmap more than 16 colours, so that
# it is stored with 8 bits a pixel (uncompressed).
$C \( -size 20x19 'xc:#5A3C1E' -size 20x19 'xc:#1EC8DC' +append \) \( -size 40x1 gradient:red-blue \) \
   -append -strip -type Palette -compress None BMP3:indexed8.bmp
