/* Product code reaches the platform through the ports of platform/ only;
 * this library belongs to the device simulator (device/). */
#error "product code must not include ical.h: use the ports of platform/"
