"""Physics shape files (property-list XML) matching the jar and gem pictures. Coordinates
are points relative to the picture's centre (the bodies' anchor is the centre), y up."""

import math

# Jar pictures (tools/art/Field.cpp): w x 150, walls 14 thick, lip on top, foot below.
JARS = {"jar_gold": 160, "jar_purple": 140, "jar_green": 140}
JAR_HEIGHT = 150


def point(x, y):
    return "<string>{%g,%g}</string>" % (round(x, 2), round(y, 2))


def fixture(polygons=None, circle=None, density=0.0, friction=0.2, restitution=0.0,
            category=1, mask=65535, group=0, sensor=False):
    out = ["<dict>"]
    out.append("<key>type</key><string>%s</string>" % ("circle" if circle else "polygon"))
    for key, val in (("density", density), ("friction", friction), ("restitution", restitution)):
        out.append("<key>%s</key><real>%g</real>" % (key, val))
    for key, val in (("category", category), ("mask", mask), ("group", group)):
        out.append("<key>%s</key><integer>%d</integer>" % (key, val))
    out.append("<key>sensor</key>%s" % ("<true/>" if sensor else "<false/>"))
    if circle:
        out.append("<key>center</key>" + point(*circle[0]))
        out.append("<key>radius</key><real>%g</real>" % circle[1])
    else:
        out.append("<key>polygons</key><array>")
        for poly in polygons:
            out.append("<array>" + "".join(point(x, y) for x, y in poly) + "</array>")
        out.append("</array>")
    out.append("</dict>")
    return "\n".join(out)


def shape_file(name, fixtures, anchor="{0.5,0.5}"):
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<plist version="1.0">', "<dict>",
        "<key>pointsPerMeter</key><real>32</real>",
        "<key>bodies</key>", "<dict>",
        "<key>%s</key>" % name, "<dict>",
        "<key>anchor</key><string>%s</string>" % anchor,
        "<key>fixtures</key>", "<array>"] + fixtures + [
        "</array>", "</dict>", "</dict>", "</dict>", "</plist>", ""])


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def jar_mouth(w):
    # The catching region inside the walls, below the lip: a sensor, so a bubble visibly
    # drops in before the jar takes it.
    half = w / 2.0 - 16
    return fixture([box(-half, -JAR_HEIGHT / 2.0 + 14, half, JAR_HEIGHT / 2.0 - 26)],
                   density=0, friction=0, sensor=True)


def jar_rim(w):
    # Left and right walls with the lip ends on top; bubbles bounce off them.
    half, top, bottom = w / 2.0, JAR_HEIGHT / 2.0 - 2, -JAR_HEIGHT / 2.0 + 4
    walls = [box(-half + 1, bottom, -half + 16, top - 18), box(half - 16, bottom, half - 1, top - 18),
             box(-half, top - 20, -half + 24, top), box(half - 24, top - 20, half, top)]
    return fixture(walls, density=0, friction=0.3, restitution=0.4)


def gem_shape():
    # Hexagon of radius 88 * 0.98 pointed left and right (tools/art/Bubbles.cpp).
    r = 88 * 0.98
    hexagon = [(r * math.cos(i * math.pi / 3), r * math.sin(i * math.pi / 3)) for i in range(6)]
    return fixture([hexagon], density=1.2, friction=0, restitution=0, category=2)


def shape_files():
    files = {
        "box2d/bubble.plist": shape_file("bubble", [fixture(circle=((0, 0), 32), density=1.2,
                                                            friction=0, category=2)]),
        "box2d/gem.plist": shape_file("gem", [gem_shape()]),
    }
    for name, w in JARS.items():
        files["box2d/%s.plist" % name] = shape_file(name, [jar_mouth(w)])
        files["box2d/%s_collide.plist" % name] = shape_file(name + "_collide", [jar_rim(w)])
    return files
