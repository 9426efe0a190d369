#!/usr/bin/env python3
"""Sketches dialog templates of a compiled .res file as SVG pictures: the
screen area a full-screen dialog gets, the template's bounds and every
control's rectangle and text, at a given screen size and resolution. For
people checking layouts by eye; convert the SVG with any viewer, e.g.
`convert sketch.svg sketch.png`.

usage: sketch_dialogs.py FILE.res TEMPLATE WIDTHxHEIGHT DPI OUT.svg [--popup]

--popup sketches a dialog that is not sized to full screen (no bars) on a
transparent ground, e.g. to lay it over its background bitmap with
`convert background.png \( -background none sketch.svg \) -composite out.png`.
"""
import struct
import sys
from xml.sax.saxutils import escape


def fields(data, pos):
    if struct.unpack_from('<H', data, pos)[0] == 0xFFFF:
        return struct.unpack_from('<H', data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from('<H', data, end)[0] != 0:
        end += 2
    return data[pos:end].decode('utf-16-le'), end + 2


def resources(path):
    data = open(path, 'rb').read()
    pos = 0
    while pos + 32 <= len(data):
        size, header = struct.unpack_from('<II', data, pos)
        rtype, p = fields(data, pos + 8)
        name, p = fields(data, p)
        yield rtype, name, data[pos + header:pos + header + size]
        pos = (pos + header + size + 3) & ~3


def dialog(data):
    style, _, count, _, _, cx, cy = struct.unpack_from('<IIHhhhh', data, 0)
    pos = 18
    for _ in range(3):
        _, pos = fields(data, pos)
    if style & 0x40:
        _, pos = fields(data, pos + 2)
    items = []
    for _ in range(count):
        pos = (pos + 3) & ~3
        istyle, _, x, y, w, h, cid = struct.unpack_from('<IIhhhhH', data, pos)
        cls, pos = fields(data, pos + 18)
        title, pos = fields(data, pos)
        extra = struct.unpack_from('<H', data, pos)[0]
        pos += extra if extra else 2
        items.append((istyle, x, y, w, h, cid, cls, title))
    return cx, cy, items


def main():
    path, number, size, dpi, out = sys.argv[1:6]
    popup = '--popup' in sys.argv
    width, height = (int(v) for v in size.split('x'))
    scale = int(dpi) // 96
    bx, by = 6 * scale, 13 * scale
    bar = 0 if popup else 26 * scale
    found = [d for t, n, d in resources(path) if t == 5 and n == int(number)]
    if not found:
        sys.exit('no dialog %s in %s' % (number, path))
    cx, cy, items = dialog(found[0])
    px = lambda x, y: (x * bx / 4, y * by / 8)
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (width, height)]
    if not popup:  # a popup is left transparent, to be laid over its background picture
        svg += ['<rect width="%d" height="%d" fill="#333"/>' % (width, height),
                '<rect y="%d" width="%d" height="%d" fill="#fff"/>' % (bar, width, height - 2 * bar)]
    tw, th = px(cx, cy)
    svg.append('<rect x="0" y="%d" width="%g" height="%g" fill="none" stroke="#f0f" stroke-dasharray="4"/>'
               % (bar, tw, th))
    colours = {0x80: '#36c', 0x81: '#090', 0x82: '#888', 0x85: '#c60'}
    for istyle, x, y, w, h, cid, cls, title in items:
        if not istyle & 0x10000000:
            continue
        if cls == 0x85:
            h = min(h, 12)
        (l, t), (r, b) = px(x, y), px(x + w, y + h)
        colour = colours.get(cls, '#a0a') if isinstance(cls, int) else '#a0a'
        svg.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="%s"/>'
                   % (l, t + bar, r - l, b - t, colour))
        label = title if isinstance(title, str) and title else ('#%d' % title if isinstance(title, int) else '')
        svg.append('<text x="%g" y="%g" font-family="sans-serif" font-size="%d" fill="#000">%s</text>'
                   % (l + 2 * scale, t + bar + 10 * scale, 9 * scale, escape(label)))
    svg.append('</svg>')
    open(out, 'w', encoding='utf-8').write('\n'.join(svg))


if __name__ == '__main__':
    main()
