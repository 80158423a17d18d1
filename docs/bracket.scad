// An angle bracket as a CAD program exports it: two plates, a rib between them and six
// mounting holes; every planar face comes out as fans of long thin triangles. Turned by AX
// degrees about x after AZ about z, for a three-quarter view (the program has no camera of
// its own at the command line). See the README, "The laboratory".
AX = -40;
AZ = -30;

module bracket() {
  difference() {
    union() {
      cube([80, 40, 6]);
      cube([6, 40, 66]);
      translate([0, 23, 0]) rotate([90, 0, 0])
        linear_extrude(6) polygon([[6, 6], [50, 6], [6, 50]]);
    }
    for (x = [32, 64], y = [9, 31]) translate([x, y, -1]) cylinder(r = 4.5, h = 8, $fn = 40);
    for (y = [9, 31]) translate([-1, y, 52]) rotate([0, 90, 0]) cylinder(r = 4.5, h = 8, $fn = 40);
  }
}

rotate([AX, 0, 0]) rotate([0, 0, AZ]) translate([-40, -20, -33]) bracket();
