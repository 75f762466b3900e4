// Rings that spread from the middle of the picture over the sky, drawn with "blend".
//   iParam[0..2]  their colour
//   iParam[3]     how many rings stand across the picture's height
// They fade in over the first second of the scene's time block and out over its last one, and
// spread from the block's start: iBlock is (start, end, now) in seconds.
void mainImage(out vec4 fragColor, in vec2 fragCoord) {
    vec2 p = (fragCoord - 0.5 * iResolution.xy) / iResolution.y;
    float r = length(p);
    float since = iBlock.z - iBlock.x;
    float fade = clamp(since, 0.0, 1.0) * clamp(iBlock.y - iBlock.z, 0.0, 1.0);
    float ring = smoothstep(0.5, 1.0, sin((r * iParam[3] - since * 0.6) * 6.2831853));
    float glow = exp(-r * 3.0);
    fragColor = vec4(vec3(iParam[0], iParam[1], iParam[2]), (0.7 * ring + 0.4 * glow) * fade);
}
