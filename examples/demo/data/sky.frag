// The sky of the example demo's shader part: slow bands of colour that drift and turn, darker
// towards the bottom of the picture, where the scrolling message runs.
void mainImage(out vec4 fragColor, in vec2 fragCoord) {
    vec2 uv = fragCoord / iResolution.xy;
    vec2 p = (fragCoord - 0.5 * iResolution.xy) / iResolution.y;
    float t = iTime * 0.3;
    float v = sin(p.x * 3.0 + t) + sin(p.y * 4.0 - t * 1.3) +
              sin((p.x + p.y) * 5.0 + t * 0.7) + sin(length(p) * 8.0 - t * 2.0);
    // Every hue in turn, half saturated and leaning to blue: a night sky rather than a rainbow.
    vec3 colour = 0.5 + 0.25 * cos(v * 1.2 + vec3(0.0, 2.0, 4.0) + t) + vec3(-0.1, -0.02, 0.12);
    colour *= 0.35 + 0.65 * uv.y;
    fragColor = vec4(colour, 1.0);
}
